// SPDX-License-Identifier: GPL-3.0-or-later
// Saves sale after sale into a program folder until it is killed; the
// checkout test kills it at random moments and checks what it left. With a
// step number as second argument it stops for good at that step of a save
// (counted through the write layer's fault seam) and says so in the file
// "durdu" beside the folder, so that a kill lands inside a save.
#include "config/settings_store.h"
#include "records/checkout.h"
#include "sales/sales_settings.h"
#include "shell/clock.h"
#include "shell/numbers.h"
#include "support/sale_lines.h"

#include "shell/durable_file.h"

#include <QCoreApplication>
#include <QFile>

#include <memory>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;
    const ProgramFolder folder(QString::fromLocal8Bit(argv[1]));
    const SettingsStore store(folder);
    const Checkout checkout(folder, QStringLiteral("001"));
    // The next start: an interrupted save is settled first.
    if (!checkout.repairInterruptedSave())
        return 3;
    const qint64 pauseAt = argc > 2 ? QByteArray(argv[2]).toLongLong() : 0;
    auto step = std::make_shared<qint64>(0);
    if (pauseAt > 0) {
        const QByteArray marker = QFile::encodeName(folder.dir() + QStringLiteral(".durdu"));
        DurableFile::setFaultInjector([step, pauseAt, marker](DurableFile::Op) {
            if (++*step == pauseAt) {
                QFile f(QFile::decodeName(marker));
                if (f.open(QIODevice::WriteOnly))
                    f.close();
                for (;;)
                    ::pause();
            }
            return 0;
        });
    }
    Numbering::InvoiceCounters invoice;
    for (int i = 1;; ++i) {
        *step = 0; // steps are counted within each save
        ParamSettings params;
        store.read(params);
        invoice.show(store, QString());
        const QString total = Num::amount(i % 97 + 0.25);
        MovementFile::SaleRecord sale;
        sale.fisno = openingReceiptNumber(params, Clock::today());
        sale.when = Clock::now();
        sale.lines = {lineWith({{ColStockCode, "SU0001"}, {ColBarcode, "8690000000277"}, {ColName, "Su 1,5 L"},
                                {ColDepartment, "3"}, {ColVat, "20"}, {ColUnitPrice, total}, {ColQuantity, "1"},
                                {ColDiscountTotal, "0,00"}, {ColLineTotal, total}, {ColPlu, "5"}})};
        sale.grandTotal = sale.cash = total;
        sale.card = QStringLiteral("0,00");
        Checkout::Request request;
        request.sale = sale;
        request.amount = Money::parse(total).value_or(Money());
        request.asReturn = i % 5 == 0;
        request.dailyTotal = request.asReturn ? DailyTotals::Kind::Return
                                              : (i % 2 ? DailyTotals::Kind::Cash : DailyTotals::Kind::Card);
        request.invoice = request.asReturn ? nullptr : &invoice;
        request.posFile = Checkout::PosFileJob{QStringLiteral("nakit"), QString()};
        if (!checkout.record(request).recorded)
            return 4;
    }
}
