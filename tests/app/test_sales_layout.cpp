// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/daily_totals_window.h"
#include "records/day_summary_page.h"
#include "records/movement_file.h"
#include "app/amount_label.h"
#include "app/sales_window.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "support/screens.h"
#include "support/till_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>

namespace {

// Widgets of `window` that are shown but reach past its edges.
QStringList outside(QWidget* window)
{
    QStringList names;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisible() || !(qobject_cast<QAbstractButton*>(w) || qobject_cast<QLineEdit*>(w)
                                 || qobject_cast<QLabel*>(w) || qobject_cast<QTableView*>(w)))
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!window->rect().contains(r))
            names.append(w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName());
    }
    return names;
}

// The columns of a table whose widest text does not fit.
QStringList cutColumns(const QTableView* list)
{
    QStringList cut;
    const int margin = list->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, list->horizontalHeader());
    for (int c = 0; c < list->model()->columnCount(); ++c) {
        if (list->isColumnHidden(c))
            continue; // given up to the columns the cashier needs, not cut
        int widest = 0;
        for (int row = 0; row < list->model()->rowCount(); ++row)
            widest = std::max(widest, list->fontMetrics().horizontalAdvance(list->model()->index(row, c).data().toString()));
        if (list->columnWidth(c) < widest + 2 * margin)
            cut.append(list->model()->headerData(c, Qt::Horizontal).toString());
    }
    return cut;
}

// The amounts whose text does not fit their field, as "name: text".
QStringList cutAmounts(QWidget* window)
{
    QStringList cut;
    for (const char* name : {"sttop1", "kdvtop1", "indtop1", "gentop1", "prust1", "bky1", "nkit1", "krd1", "para1"}) {
        auto* w = window->findChild<QWidget*>(QString::fromLatin1(name));
        const auto* label = qobject_cast<QLabel*>(w);
        const QString text = label ? label->text() : qobject_cast<QLineEdit*>(w)->text();
        const int room = label ? label->contentsRect().width() : amountRoom(w);
        if (w->fontMetrics().horizontalAdvance(text) > room)
            cut.append(QString::fromLatin1(name) + QStringLiteral(": ") + text);
    }
    return cut;
}

// The columns a cashier needs that are hidden or not wholly in sight.
QStringList cashierColumnsOutOfSight(const QTableView* list)
{
    QStringList out;
    for (const int c : {int(ColName), int(ColUnitPrice), int(ColQuantity), int(ColLineTotal)}) {
        const int x = list->columnViewportPosition(c);
        if (list->isColumnHidden(c) || x < 0 || x + list->columnWidth(c) > list->viewport()->width())
            out.append(list->model()->headerData(c, Qt::Horizontal).toString());
    }
    return out;
}

} // namespace

// The windows on the screens shops have: the sales window fills the screen
// it is on by itself, shows every field and button, enough lines, and never
// an amount cut; the daily totals window opens large enough for its content.
class TestSalesLayout : public QObject, private TillFixture {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30)); });
        setMessageHandler([](const MessageRequest&) { return true; });
        QVERIFY(shopScreen(QStringLiteral("1280x800")));
        QVERIFY(shopScreen(QStringLiteral("1024x768")));
    }

    void salesWindowFitsTheScreen_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::addColumn<int>("rows"); // sale lines shown at least
        QTest::newRow("1280x800") << "1280x800" << 12;
        QTest::newRow("1024x768") << "1024x768" << 10;
    }
    void salesWindowFitsTheScreen()
    {
        QFETCH(QString, screen);
        QFETCH(int, rows);
        SetupOptions options = defaultOptions();
        options.today = QDate(2026, 12, 11);
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(layOutProgramFolder(m_dir->path(), options));
        QScreen* s = shopScreen(screen);
        m_window = new SalesWindow(folder());
        m_window->setScreen(s);
        m_window->fitToScreen();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        QCOMPARE(m_window->geometry(), s->availableGeometry());
        QCOMPARE(outside(m_window), QStringList());

        auto* list = field<QTableView>("l1");
        QVERIFY2(list->viewport()->height() >= rows * list->verticalHeader()->defaultSectionSize(),
                 qPrintable(QString::number(list->viewport()->height())));

        // The customer fields stay wide enough to read a name, and each is
        // found by its caption, shown beside it or (narrow) inside it.
        for (const char* name : {"ckod", "unvn", "yet", "tel", "vno", "vd", "shr", "adr"}) {
            auto* edit = m_window->findChild<QLineEdit*>(QString::fromLatin1(name));
            QVERIFY(edit);
            QVERIFY2(edit->width() >= 90, qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(name)).arg(edit->width())));
            QVERIFY(!edit->accessibleName().isEmpty());
            QVERIFY(edit->placeholderText() == edit->accessibleName() || edit->placeholderText().isEmpty());
        }

        // A line of 19.450,00 and more: every amount whole in its column.
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        scan(QStringLiteral("8690000000345")); // 64,90
        m_window->sale(0)->setQuantity(QStringLiteral("299,700"));
        scan(QStringLiteral("8690000000017"));
        QCOMPARE(cutColumns(list), QStringList());
        QCOMPARE(cashierColumnsOutOfSight(list), QStringList());
        // The big line gone, its columns give their room back.
        m_window->sale(0)->setSelected(0);
        m_window->sale(0)->removeSelected();
        QCOMPARE(cashierColumnsOutOfSight(list), QStringList());

        // The largest amount a movement file holds, in every total and
        // payment field: never a digit cut, the window still on its screen.
        const QString largest = QStringLiteral("999.999.999,99");
        m_window->sale(0)->setLabelPrice(0, QStringLiteral("1"), Money::fromKurus(99999999999));
        QCOMPARE(text("gentop1"), largest);
        for (AmountLabel* label : m_window->findChildren<AmountLabel*>())
            label->setText(largest);
        for (const char* name : {"nkit1", "krd1", "para1"})
            field<QLineEdit>(name)->setText(largest);
        QTRY_COMPARE(cutAmounts(m_window), QStringList());
        QCOMPARE(m_window->geometry(), s->availableGeometry());
        QCOMPARE(outside(m_window), QStringList());
        QCOMPARE(cashierColumnsOutOfSight(list), QStringList());

        // An e-invoice customer never widens the window past its screen.
        key(Qt::Key_E, Qt::ControlModifier);
        QVERIFY(field<QLabel>("efatpic")->isVisible());
        QTRY_VERIFY(field<QLabel>("efatpic")->width() >= field<QLabel>("efatpic")->sizeHint().width());
        QVERIFY2(m_window->minimumSizeHint().width() <= s->availableGeometry().width(),
                 qPrintable(QString::number(m_window->minimumSizeHint().width())));
        QTRY_COMPARE(m_window->geometry(), s->availableGeometry());
        QCOMPARE(outside(m_window), QStringList());
        closeTill();
    }

    // Opened on a screen, the daily totals window shows every figure whole
    // and all ten best sellers, and takes more room on a larger screen.
    void dailyTotalsWindowFitsItsContent_data()
    {
        QTest::addColumn<QString>("screen");
        QTest::newRow("1280x800") << "1280x800";
        QTest::newRow("1024x768") << "1024x768";
    }
    void dailyTotalsWindowFitsItsContent()
    {
        QFETCH(QString, screen);
        QTemporaryDir dir;
        QVERIFY(layOutProgramFolder(dir.path()));
        const ProgramFolder folder(dir.path());
        // Ten products of large amounts.
        MovementFile::SaleRecord sale;
        sale.fisno = QStringLiteral("0001");
        sale.when = QDateTime(QDate(2026, 12, 11), QTime(12, 0));
        sale.ftno = QStringLiteral("A000000001");
        for (int i = 0; i < 12; ++i) {
            SaleLine l;
            l[ColStockCode] = QStringLiteral("STK%1").arg(i, 3, 10, QLatin1Char('0'));
            l[ColName] = QStringLiteral("Ürün adı uzunca bir ürün %1").arg(i);
            l[ColVat] = QStringLiteral("20");
            l[ColDepartment] = QStringLiteral("1");
            l[ColUnitPrice] = l[ColLineTotal] = QStringLiteral("123.456,%1").arg(i + 10);
            l[ColQuantity] = QStringLiteral("1");
            l[ColDiscountTotal] = QStringLiteral("0,00");
            sale.lines.append(l);
        }
        sale.grandTotal = sale.cash = QStringLiteral("1.481.543,46");
        sale.card = QStringLiteral("0,00");
        QVERIFY(MovementFile::record(folder.haraketDir(), QStringLiteral("001"), sale, false));

        QWidget parent;
        parent.setScreen(shopScreen(screen));
        DailyTotalsWindow window(folder, nullptr, &parent);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.pages()->setCurrentIndex(1);
        const QRect available = shopScreen(screen)->availableGeometry();
        QVERIFY2(available.contains(window.frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(window.frameGeometry().x()).arg(window.frameGeometry().y())
                                .arg(window.frameGeometry().width()).arg(window.frameGeometry().height())));
        QVERIFY2(window.width() >= available.width() * 7 / 10, qPrintable(QString::number(window.width())));
        QCOMPARE(outside(&window), QStringList());
        for (const char* name : {"kdvTablosu", "odemeTablosu", "urunTablosu"}) {
            auto* table = window.findChild<QTableWidget*>(QString::fromLatin1(name));
            QTRY_VERIFY(table->isVisible());
            QVERIFY2(cutColumns(table).isEmpty(), qPrintable(QString::fromLatin1(name) + u' ' + cutColumns(table).join(u',')));
        }
        auto* products = window.findChild<QTableWidget*>(QStringLiteral("urunTablosu"));
        QCOMPARE(products->rowCount(), 10);
        QVERIFY(products->rowViewportPosition(9) + products->rowHeight(9) <= products->viewport()->height());
    }
};

int main(int argc, char** argv)
{
    useShopScreens();
    QApplication app(argc, argv);
    TestSalesLayout test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_sales_layout.moc"
