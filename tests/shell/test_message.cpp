// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/message.h"
#include "shell/message_window.h"
#include "shell/passive_window.h"
#include "shell/line_edit_helpers.h"
#include "support/modal.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Presses keys in the message window once it is up; -1 is its close box.
void answerWith(const QList<int>& keys)
{
    // The key presses are registered before the message is shown, so they run against the message
    // window once it is up.
    whenModal(QString(), [keys](QWidget* modal) {
        for (int key : keys) {
            // -1 is not a key code the rows use, so here it stands for clicking the close box
            // instead of pressing a key.
            if (key == -1)
                modal->close();
            else
                QTest::keyClick(focusIn(modal), static_cast<Qt::Key>(key));
        }
    });
}

} // namespace

class TestMessage : public QObject {
    Q_OBJECT
private slots:
    // Qt runs this once before the first test function of the class.
    void initTestCase() { installMessageWindow(); }

    // A buttons value of 1 gives the single TAMAM button and 2 gives EVET and HAYIR, as the row
    // names show. The answer is true only when the accepting button is pressed.
    void keyboardAnswers_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("answer");
        QTest::newRow("TAMAM by Enter") << 1 << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("TAMAM by Esc") << 1 << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("EVET has focus") << 2 << QList<int>{Qt::Key_Return} << true;
        QTest::newRow("Tab to HAYIR") << 2 << QList<int>{Qt::Key_Tab, Qt::Key_Return} << false;
        QTest::newRow("arrow to HAYIR") << 2 << QList<int>{Qt::Key_Right, Qt::Key_Return} << false;
        // Right then Left goes back to EVET, and the keypad's Key_Enter answers the same way as
        // Return.
        QTest::newRow("arrow there and back") << 2 << QList<int>{Qt::Key_Right, Qt::Key_Left, Qt::Key_Enter} << true;
        // Down moves focus like Right does, and Space presses the focused button, which is HAYIR.
        QTest::newRow("space presses") << 2 << QList<int>{Qt::Key_Down, Qt::Key_Space} << false;
        QTest::newRow("YesNo by Esc") << 2 << QList<int>{Qt::Key_Escape} << false;
        QTest::newRow("close box") << 2 << QList<int>{-1} << false;
    }
    void keyboardAnswers()
    {
        QFETCH(int, buttons);
        QFETCH(QList<int>, keys);
        QFETCH(bool, answer);
        answerWith(keys);
        // The numeric arguments are title, icon and buttons, in the order replaceableHandler
        // checks: 1, 2, 1 there map to Tamam, Warning and Ok.
        QCOMPARE(showMessage(QStringLiteral("Devam edilsin mi?"), 4, 2, buttons), answer);
        // The next message starts from a cleared answer.
        answerWith({Qt::Key_Escape});
        // Esc must give false even right after a true answer, so an answer left over from the
        // previous window would make this fail.
        QCOMPARE(showMessage(QStringLiteral("İkinci"), 4, 2, buttons), false);
    }

    void windowLooks_data()
    {
        QTest::addColumn<int>("title");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("captions");
        // Titles 1 to 4 give four different captions, while only the buttons column decides which
        // buttons appear.
        QTest::newRow("1") << 1 << 1 << "TAMAM" << QStringList{QStringLiteral("TAMAM")};
        QTest::newRow("2") << 2 << 1 << "DİKKAT" << QStringList{QStringLiteral("TAMAM")};
        QTest::newRow("3") << 3 << 2 << "UYARI" << QStringList{QStringLiteral("EVET"), QStringLiteral("HAYIR")};
        QTest::newRow("4") << 4 << 2 << "ONAY" << QStringList{QStringLiteral("EVET"), QStringLiteral("HAYIR")};
    }
    void windowLooks()
    {
        QFETCH(int, title);
        QFETCH(int, buttons);
        QFETCH(QString, caption);
        QFETCH(QStringList, captions);
        MessageWindow w(MessageRequest{QStringLiteral("Satır 1\nSatır 2"), static_cast<MsgTitle>(title),
                                       MsgIcon::Error, static_cast<MsgButtons>(buttons), false, QString()});
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.windowTitle(), caption);
        QStringList shown;
        // The comparison depends on findChildren returning the buttons in the order they were
        // created.
        for (QPushButton* b : w.findChildren<QPushButton*>())
            shown.append(b->text());
        QCOMPARE(shown, captions);
        // When the window shows, the first button has the keyboard focus.
        QCOMPARE(QApplication::focusWidget(), w.firstButton());
        // The line break in the text survives into the label named "yazi" instead of being
        // flattened.
        QVERIFY(w.findChild<QLabel*>(QStringLiteral("yazi"))->text().contains(u'\n'));
    }

    // Enter on a question answers with its default button: "HAYIR" when the
    // question deletes something, so a key pressed once too often keeps it.
    void enterAnswersTheDefault_data()
    {
        QTest::addColumn<bool>("deletes");
        QTest::addColumn<QString>("focused");
        QTest::addColumn<int>("answer");
        QTest::newRow("question that deletes") << true << "HAYIR" << int(QDialog::Rejected);
        QTest::newRow("other question") << false << "EVET" << int(QDialog::Accepted);
    }
    void enterAnswersTheDefault()
    {
        QFETCH(bool, deletes);
        QFETCH(QString, focused);
        QFETCH(int, answer);
        MessageRequest request{QStringLiteral("Kaydi Silmek Istediginize Eminmisiniz...?"), MsgTitle::Dikkat,
                               MsgIcon::Warning, MsgButtons::YesNo, false, QString()};
        request.defaultNo = deletes;
        MessageWindow w(request);
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // With defaultNo set, HAYIR is both the default button and the focused one, so a single
        // Return rejects the question.
        QCOMPARE(w.defaultButton()->text(), focused);
        QCOMPARE(QApplication::focusWidget(), w.defaultButton());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(w.result(), answer);

        MessageRequest seen;
        // A handler that records the request and returns false stands in for the window, so
        // askBeforeDeleting can be checked without anything being shown.
        MessageHandler previous = setMessageHandler([&seen](const MessageRequest& r) {
            seen = r;
            return false;
        });
        QVERIFY(!askBeforeDeleting(QStringLiteral("Sil?")));
        QVERIFY(seen.defaultNo);
        QCOMPARE(seen.buttons, MsgButtons::YesNo);
        // The earlier handler is put back so later tests use the real message window again.
        setMessageHandler(previous);
    }

    // A notice nobody asked for (from the register, from the network) shows
    // beside the working window and never takes its keys: what is typed
    // while it comes up lands in the field that had the focus. Once the
    // user clicks into it, it is an ordinary window.
    void noticeKeepsTheKeys_data()
    {
        QTest::addColumn<bool>("clickedFirst");
        QTest::newRow("scan while it comes up") << false;
        QTest::newRow("after a click into it") << true;
    }
    void noticeKeepsTheKeys()
    {
        QFETCH(bool, clickedFirst);
        QWidget home;
        auto* box = new QLineEdit(&home);
        auto* other = new QLineEdit(&home);
        other->move(0, 40);
        home.show();
        home.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&home));
        box->setFocus();

        // showNotice returns no window, so the notice is looked up among the visible top-level
        // widgets.
        showNotice(QStringLiteral("Hata"), QStringLiteral("Yazarkasa Bağlantısı Yok."), MsgIcon::Error);
        QPointer<MessageWindow> notice;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* m = qobject_cast<MessageWindow*>(w); m && m->isVisible())
                notice = m;
        }
        QVERIFY(notice);
        // The notice is not modal, so the working window stays usable while it is shown.
        QVERIFY(!notice->isModal());
        QCOMPARE(notice->windowTitle(), QStringLiteral("Hata"));
        // Focus returns to the working window asynchronously, so this check polls instead of
        // testing once.
        QTRY_VERIFY(home.isActiveWindow());
        QCOMPARE(QApplication::focusWidget(), box);

        if (clickedFirst) {
            // The user's own Enter answers the notice; nothing reaches the box.
            QTest::mouseClick(notice->findChild<QLabel*>(QStringLiteral("yazi")), Qt::LeftButton);
            // After the click, Return goes to the notice itself and closes it, and the QPointer
            // becomes null when the window is destroyed.
            QTest::keyClick(focusIn(notice), Qt::Key_Return);
            QTRY_VERIFY(!notice);
            QVERIFY(box->text().isEmpty());
            return;
        }
        // Keys the window system sent to the notice before the focus came back.
        QTest::keyClicks(focusIn(notice), QStringLiteral("8690000000017"));
        QTest::keyClick(focusIn(notice), Qt::Key_Return);
        QCOMPARE(box->text(), QStringLiteral("8690000000017"));
        // The forwarded Return does not close the notice; it stays open until it is closed here.
        QVERIFY(notice->isVisible());
        notice->close();
    }

    void replaceableHandler()
    {
        MessageRequest seen;
        MessageHandler previous = setMessageHandler([&seen](const MessageRequest& r) {
            seen = r;
            return true;
        });
        // The handler returns true, so showMessage gives true without any window, and the request
        // records how 1, 2, 1 were mapped.
        QVERIFY(showMessage(QStringLiteral("Yanlış Şifre"), 1, 2, 1));
        QCOMPARE(seen.text, QStringLiteral("Yanlış Şifre"));
        QCOMPARE(seen.title, MsgTitle::Tamam);
        QCOMPARE(seen.icon, MsgIcon::Warning);
        QCOMPARE(seen.buttons, MsgButtons::Ok);
        setMessageHandler(previous);
    }

    void keyFilters_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row lists typed keys and the text that survives the filter; the separator a filter
        // allows is the only non-digit kept.
        QTest::newRow("digits only") << int(KeyFilter::DigitsOnly) << "1a2,3.4-" << "1234";
        QTest::newRow("digits and comma") << int(KeyFilter::DigitsAndComma) << "12,50 TL." << "12,50";
        QTest::newRow("digits and point") << int(KeyFilter::DigitsAndDot) << "192.168,1x" << "192.1681";
    }
    void keyFilters()
    {
        QFETCH(int, filter);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit box;
        attachKeyFilter(&box, static_cast<KeyFilter>(filter));
        box.show();
        QSignalSpy enter(&box, &QLineEdit::returnPressed);
        QTest::keyClicks(&box, typed);
        QCOMPARE(box.text(), shown);
        // Backspace passes, Enter does not reach the box.
        QTest::keyClick(&box, Qt::Key_Backspace);
        QCOMPARE(box.text(), shown.chopped(1));
        // Return is swallowed by the filter, so returnPressed never fires.
        QTest::keyClick(&box, Qt::Key_Return);
        QCOMPARE(enter.count(), 0);
        // Text put in by other means is not filtered.
        box.setText(QStringLiteral("abc"));
        QCOMPARE(box.text(), QStringLiteral("abc"));
    }

    void textBoxConveniences()
    {
        QLineEdit box;
        box.setText(QStringLiteral("125,50"));
        // selectAllText selects the whole text.
        selectAllText(&box);
        QCOMPARE(box.selectedText(), QStringLiteral("125,50"));
        // emptyToZero leaves a non-empty box as it is and puts "0" only into an empty one.
        emptyToZero(&box);
        QCOMPARE(box.text(), QStringLiteral("125,50"));
        box.clear();
        emptyToZero(&box);
        QCOMPARE(box.text(), QStringLiteral("0"));
    }
};

QTEST_MAIN(TestMessage)
#include "test_message.moc"
