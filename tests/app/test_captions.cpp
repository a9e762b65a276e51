// SPDX-License-Identifier: GPL-3.0-or-later
// Every input of every window is found by its caption: a label names it as
// its buddy, or it carries the caption as its accessible name. Screen
// readers and the checks run from outside rely on that.

#include "cashbook/cash_book_window.h"
#include "config/admin_login_dialog.h"
#include "config/settings_login_dialog.h"
#include "config/settings_window.h"
#include "customers/customer_list_window.h"
#include "customers/customer_record_dialog.h"
#include "customers/staff_window.h"
#include "customers/stock_search_window.h"
#include "folder_setup.h"
#include "support/laid_out_folder.h"
#include "records/daily_totals_window.h"
#include "register/register_settings_window.h"
#include "app/quantity_dialog.h"
#include "app/sales_window.h"
#include "shell/connection_window.h"
#include "shell/host_connection.h"
#include "shell/message.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

#include <functional>

using MakeWindow = std::function<QWidget*(const ProgramFolder&)>;
// Lets the factory function travel through a QTest data column.
Q_DECLARE_METATYPE(MakeWindow)

namespace {

// Inputs are line edits, combo boxes, spin boxes and both kinds of text edit. A line edit inside a
// combo box or spin box is left to its owner.
bool isInput(const QWidget* w)
{
    if (qobject_cast<const QLineEdit*>(w)) {
        // A combo box's or spin box's own line edit is named through its owner.
        const QWidget* owner = w->parentWidget();
        return !qobject_cast<const QComboBox*>(owner) && !qobject_cast<const QAbstractSpinBox*>(owner);
    }
    return qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w);
}

// The inputs under `root` that no caption names. Inputs hidden on purpose
// (a record's id kept beside the form) have no caption to give.
QStringList uncaptionedInputs(const QWidget* root)
{
    // Only buddies of labels with visible text count as named. A label holding only spaces names
    // nothing.
    QSet<const QWidget*> named;
    for (const QLabel* label : root->findChildren<QLabel*>()) {
        if (label->buddy() && !label->text().trimmed().isEmpty())
            named.insert(label->buddy());
    }
    QStringList missing;
    for (const QWidget* w : root->findChildren<QWidget*>()) {
        // WA_WState_ExplicitShowHide is set once show or hide was called on the widget itself. A
        // widget hidden by its own code is skipped, while one not shown yet, or sitting under a
        // hidden page, is still checked.
        const bool hiddenOnPurpose = w->testAttribute(Qt::WA_WState_ExplicitShowHide) && w->isHidden();
        // An accessible name also counts as a caption. An offender is listed by its object name,
        // or by its class name when it has none.
        if (isInput(w) && !hiddenOnPurpose && !named.contains(w) && w->accessibleName().isEmpty())
            missing.append(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                     : w->objectName());
    }
    return missing;
}

} // namespace

// Rows share one laid-out temporary folder and one HostConnection, which the staff and connection
// windows are given.
class TestCaptions : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    HostConnection m_host;

    // Each call makes a new ProgramFolder over the same temporary folder.
    ProgramFolder folder() const { return ProgramFolder(m_dir.path()); }

private slots:
    void initTestCase()
    {
        // Must succeed before any row runs, since every factory is given this folder.
        QVERIFY(layOutProgramFolder(m_dir.path()));
        // No window here may stop on a message.
        setMessageHandler([](const MessageRequest&) { return true; });
    }

    // One row per window. Each factory builds a new top-level window, and rows that need the
    // connection capture this to reach m_host.
    void everyInputHasItsCaption_data()
    {
        QTest::addColumn<MakeWindow>("make");
        QTest::newRow("sales window, its three pages and the register panel")
            << MakeWindow([](const ProgramFolder& f) { return new SalesWindow(f); });
        QTest::newRow("quantity") << MakeWindow([](const ProgramFolder&) { return new QuantityDialog(QStringLiteral("1")); });
        QTest::newRow("daily totals and day summary")
            << MakeWindow([](const ProgramFolder& f) { return new DailyTotalsWindow(f); });
        QTest::newRow("administrator login") << MakeWindow([](const ProgramFolder& f) { return new AdminLoginDialog(f); });
        QTest::newRow("settings login") << MakeWindow([](const ProgramFolder& f) { return new SettingsLoginDialog(f); });
        QTest::newRow("settings") << MakeWindow([](const ProgramFolder& f) { return new SettingsWindow(f, nullptr); });
        QTest::newRow("customers")
            << MakeWindow([](const ProgramFolder& f) { return new CustomerListWindow(f, nullptr, QColor(), {}); });
        QTest::newRow("customer record")
            << MakeWindow([](const ProgramFolder& f) { return new CustomerRecordDialog(f.cariDbs()); });
        QTest::newRow("stock search") << MakeWindow([](const ProgramFolder& f) {
            return new StockSearchWindow(f, QStringLiteral("Genel"), QColor(), {});
        });
        QTest::newRow("staff") << MakeWindow([this](const ProgramFolder&) { return new StaffWindow(&m_host, false); });
        QTest::newRow("cash book") << MakeWindow([](const ProgramFolder& f) {
            return new CashBookWindow(f, CashBookLink{QStringLiteral("127.0.0.1"), 1, 50, 50});
        });
        QTest::newRow("register settings")
            << MakeWindow([](const ProgramFolder& f) { return new RegisterSettingsWindow(f); });
        QTest::newRow("host connection") << MakeWindow([this](const ProgramFolder&) { return new ConnectionWindow(&m_host); });
    }

    void everyInputHasItsCaption()
    {
        QFETCH(MakeWindow, make);
        // QPointer turns null if the window is destroyed before the delete below, and that delete
        // then does nothing.
        QPointer<QWidget> window = make(folder());
        window->show();
        // Waiting until the window is exposed puts in place the inputs that are made or hidden
        // when it is shown, before the check runs.
        QVERIFY(QTest::qWaitForWindowExposed(window));
        const QStringList missing = uncaptionedInputs(window);
        // The failure message names every uncaptioned input at once, not just the first.
        QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("without a caption: ") + missing.join(QStringLiteral(", "))));
        window->close();
        delete window;
    }
};

// QTEST_MAIN creates the application object the widget rows need and runs every slot as a test.
QTEST_MAIN(TestCaptions)
#include "test_captions.moc"
