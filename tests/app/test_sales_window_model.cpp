// SPDX-License-Identifier: GPL-3.0-or-later
// Random cashier sessions, key by key, against the real sales window and its
// dialogs, beside a small model of the sale: scans at any moment (also while
// the quantity window or the record-type dialog is open), F3 quantities,
// deletions, F8/F9/F10 with amounts, F2 with either payment, Esc. After every
// step:
//  - the sale holds exactly the barcodes the model says: a scan is rung up
//    once, or visibly refused, never lost and never the trigger of a save;
//  - every recorded sale holds the barcodes that were on it and grew the
//    daily total of the payment the cashier chose, and no other;
//  - the change shown is what was handed over less the cash due;
//  - no amount field's text is wider than the field.
// A broken rule prints the seed and the keys that led to it.
// KASAPRO_MODEL_RUNS sets how many sessions run (8 by default).
#include "app/amount_label.h"
#include "app/sales_window.h"
#include "records/daily_totals.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "shell/money.h"
#include "support/modal.h"
#include "support/recorded_messages.h"
#include "support/till_fixture.h"

#include <QFile>
#include <QRandomGenerator>

namespace {

const QStringList kBarcodes = {QStringLiteral("8690000000017"), QStringLiteral("8690000000031"),
                               QStringLiteral("8690000000055"), QStringLiteral("8690000000116"),
                               QStringLiteral("8690000000178")};
const QString kUnknown = QStringLiteral("8690000000999");

struct RecordedSale {
    QStringList barcodes;
    Money total;
    DailyTotals::Kind kind;
};

// What the sale must be, from the cashier's keys alone.
struct SaleModel {
    QStringList onSale; // one line per product, in the order rung up
    QList<RecordedSale> recorded;
    QStringList refused;

    void ringUp(const QString& barcode)
    {
        if (barcode != kUnknown && !onSale.contains(barcode))
            onSale.append(barcode);
    }
};

} // namespace

class TestSalesWindowModel : public QObject, private TillFixture {
    Q_OBJECT
private:
    QStringList m_asked;
    QList<bool> m_answers;
    QStringList m_steps;
    quint32 m_seed = 0;

    Sale* sale() const { return m_window->sale(0); }

    QStringList saleBarcodes() const
    {
        QStringList barcodes;
        for (int row = 0; row < sale()->rowCount(); ++row)
            barcodes.append(sale()->cell(row, ColBarcode));
        return barcodes;
    }

    // The movement file's blocks, each as its product barcodes.
    QList<QStringList> recordedBlocks() const
    {
        QList<QStringList> blocks;
        QFile f(folder().haraketDir() + QStringLiteral("/HR111226.001"));
        if (!f.open(QIODevice::ReadOnly))
            return blocks;
        for (const QByteArray& line : f.readAll().split('\n')) {
            if (line.startsWith("01-FIS-"))
                blocks.append(QStringList());
            else if (line.startsWith("02-SAT-") && !blocks.isEmpty())
                blocks.last().append(QString::fromLatin1(line.mid(7 + 40 + 1, 40)).trimmed());
        }
        return blocks;
    }

    QString failure(const QString& what) const
    {
        return QStringLiteral("%1\nseed %2 (KASAPRO_MODEL_SEED=%2), keys:\n  %3")
            .arg(what)
            .arg(m_seed)
            .arg(m_steps.join(QStringLiteral("\n  ")));
    }

    // Every rule, against the model; the first broken one, or an empty text.
    QString broken(const SaleModel& model) const
    {
        if (QApplication::activeModalWidget())
            return QStringLiteral("a window is still open: ") + QApplication::activeModalWidget()->objectName();
        if (saleBarcodes() != model.onSale)
            return QStringLiteral("on the sale %1, expected %2")
                .arg(saleBarcodes().join(u','), model.onSale.join(u','));
        const QList<QStringList> blocks = recordedBlocks();
        if (blocks.size() != model.recorded.size())
            return QStringLiteral("%1 sales recorded, expected %2").arg(blocks.size()).arg(model.recorded.size());
        Money byKind[3];
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (blocks.at(i) != model.recorded.at(i).barcodes)
                return QStringLiteral("sale %1 recorded with %2, expected %3")
                    .arg(i + 1)
                    .arg(blocks.at(i).join(u','), model.recorded.at(i).barcodes.join(u','));
            byKind[static_cast<int>(model.recorded.at(i).kind)] += model.recorded.at(i).total;
        }
        const QString totals = DailyTotals::path(folder().haraketDir(), QDate(2026, 12, 11));
        for (const DailyTotals::Kind kind : {DailyTotals::Kind::Cash, DailyTotals::Kind::Card}) {
            const Money shown = Money::round(DailyTotals::read(totals, kind));
            if (shown != byKind[static_cast<int>(kind)])
                return QStringLiteral("daily total of kind %1 is %2, expected %3")
                    .arg(static_cast<int>(kind))
                    .arg(shown.text(), byKind[static_cast<int>(kind)].text());
        }
        for (const QString& barcode : model.refused) {
            if (m_asked.filter(QStringLiteral("Önce kaydı tamamlayın")).filter(barcode).isEmpty())
                return QStringLiteral("%1 was dropped without a word").arg(barcode);
        }
        // The change shown: handed over less the cash due (the cash share, or
        // the total less the card share when none was set), never below 0.
        const auto handed = Money::parse(text("para1")), cash = Money::parse(text("nkit1")),
                   card = Money::parse(text("krd1")), total = Money::parse(text("gentop1"));
        if (handed && cash && card && total && *handed > Money()) {
            const Money due = *cash == Money() ? *total - *card : *cash;
            const Money change = std::max(Money(), *handed - due);
            if (text("prust1") != change.text())
                return QStringLiteral("change shown %1, expected %2").arg(text("prust1"), change.text());
        }
        for (QWidget* w : m_window->findChildren<QWidget*>()) {
            const auto* label = qobject_cast<AmountLabel*>(w);
            const auto* box = qobject_cast<QLineEdit*>(w);
            if (!w->isVisible() || (!label && !(box && w->objectName().startsWith(QLatin1String("nkit")))))
                continue;
            const QString shown = label ? label->text() : box->text();
            const int room = label ? label->contentsRect().width() : amountRoom(w);
            if (w->fontMetrics().horizontalAdvance(shown) > room)
                return QStringLiteral("%1 cut: %2").arg(w->objectName(), shown);
        }
        return {};
    }

    QString pick(QRandomGenerator& random) const
    {
        return random.bounded(8) == 0 ? kUnknown : kBarcodes.at(random.bounded(int(kBarcodes.size())));
    }

    // One step of a session: its keys go to the window, the model follows.
    void step(QRandomGenerator& random, SaleModel& model)
    {
        const int what = random.bounded(9);
        if (what <= 2) {
            const QString barcode = pick(random);
            m_steps.append(QStringLiteral("scan ") + barcode);
            box()->setFocus();
            scanInto(box(), barcode);
            model.ringUp(barcode);
        } else if (what == 3 && !model.onSale.isEmpty()) {
            // F3, maybe a quantity, maybe a scan into the window, then Enter or Esc.
            const QString quantity = random.bounded(2) ? QString::number(random.bounded(2, 6)) : QString();
            const QString barcode = random.bounded(2) ? pick(random) : QString();
            const bool enter = random.bounded(2);
            m_steps.append(QStringLiteral("F3 '%1'%2 %3")
                               .arg(quantity, barcode.isEmpty() ? QString() : QString(QStringLiteral(" scan ") + barcode),
                                    enter ? QStringLiteral("Enter") : QStringLiteral("Esc")));
            whenModal(QStringLiteral("miktr"), [quantity, barcode, enter](QWidget* modal) {
                if (!quantity.isEmpty())
                    QTest::keyClicks(focusIn(modal), quantity);
                if (!barcode.isEmpty())
                    scanInto(focusIn(modal), barcode);
                QTest::keyClick(focusIn(modal), enter ? Qt::Key_Return : Qt::Key_Escape);
            });
            key(Qt::Key_F3);
            if (!barcode.isEmpty())
                model.ringUp(barcode);
        } else if (what == 4 && !model.onSale.isEmpty()) {
            const int row = sale()->selected();
            m_steps.append(QStringLiteral("Delete Delete EVET (row %1)").arg(row + 1));
            box()->setFocus();
            m_answers.append(true);
            QTest::keyClick(box(), Qt::Key_Delete);
            QTest::keyClick(box(), Qt::Key_Delete);
            if (row >= 0)
                model.onSale.removeAt(row);
            m_answers.clear();
        } else if (what == 5) {
            const int k = random.bounded(3);
            if (k == 2) {
                const QString amount = QString::number(random.bounded(1, 2000));
                m_steps.append(QStringLiteral("F10 %1 Enter").arg(amount));
                key(Qt::Key_F10);
                QTest::keyClicks(field<QLineEdit>("para1"), amount);
                key(Qt::Key_Return);
            } else {
                m_steps.append(k == 0 ? QStringLiteral("F8") : QStringLiteral("F9"));
                key(k == 0 ? Qt::Key_F8 : Qt::Key_F9);
            }
            box()->setFocus();
        } else if (what == 6) {
            m_steps.append(QStringLiteral("Esc"));
            key(Qt::Key_Escape);
        } else if (!model.onSale.isEmpty()) {
            // F2, maybe a scan into the dialog, then cash, card or Esc.
            const int choice = random.bounded(3);
            const QString barcode = random.bounded(2) ? pick(random) : QString();
            static const Qt::Key keys[] = {Qt::Key_F2, Qt::Key_F3, Qt::Key_Escape};
            m_steps.append(QStringLiteral("F2%1 %2")
                               .arg(barcode.isEmpty() ? QString() : QString(QStringLiteral(" scan ") + barcode),
                                    QStringList{"F2 (nakit)", "F3 (kart)", "Esc"}.at(choice)));
            const auto total = Money::parse(text("gentop1"));
            whenModal(QStringLiteral("fiskaydettipiform"), [barcode, choice](QWidget* modal) {
                if (!barcode.isEmpty())
                    scanInto(focusIn(modal), barcode);
                QTest::keyClick(focusIn(modal), keys[choice]);
            });
            box()->setFocus();
            key(Qt::Key_F2);
            if (choice == 2) {
                if (!barcode.isEmpty())
                    model.ringUp(barcode);
            } else {
                model.recorded.append({model.onSale, total.value_or(Money()),
                                       choice == 0 ? DailyTotals::Kind::Cash : DailyTotals::Kind::Card});
                model.onSale.clear();
                if (!barcode.isEmpty())
                    model.refused.append(barcode);
            }
        }
    }

private slots:
    void initTestCase()
    {
        Clock::setSource([] { return QDateTime(QDate(2026, 12, 11), QTime(10, 30)); });
        recordMessages(&m_asked, &m_answers);
    }

    void cleanup() { closeTill(); }

    void sessionsKeepEveryScan()
    {
        const int runs = qEnvironmentVariableIsSet("KASAPRO_MODEL_RUNS") ? qEnvironmentVariableIntValue("KASAPRO_MODEL_RUNS") : 8;
        const bool fixedSeed = qEnvironmentVariableIsSet("KASAPRO_MODEL_SEED");
        for (int run = 0; run < runs; ++run) {
            m_seed = fixedSeed ? static_cast<quint32>(qEnvironmentVariableIntValue("KASAPRO_MODEL_SEED"))
                               : QRandomGenerator::global()->generate();
            QRandomGenerator random(m_seed);
            m_steps.clear();
            m_asked.clear();
            SetupOptions options = defaultOptions();
            options.today = QDate(2026, 12, 11);
            QVERIFY(openTill(options));
            SaleModel model;
            for (int i = 0; i < 30; ++i) {
                step(random, model);
                QTRY_VERIFY_WITH_TIMEOUT(!QApplication::activeModalWidget(), 5000);
                const QString problem = broken(model);
                if (!problem.isEmpty())
                    QFAIL(qPrintable(failure(problem)));
            }
            closeTill();
            if (fixedSeed)
                break;
        }
    }
};

QTEST_MAIN(TestSalesWindowModel)
#include "test_sales_window_model.moc"
