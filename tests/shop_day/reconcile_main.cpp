// SPDX-License-Identifier: GPL-3.0-or-later
// shop_day_reconcile PROGRAM_DIR SHARED_DIR LEDGER [EXPORT_DIR]: checks a
// shop day's books from the files alone; exit 1 on any difference.
#include "reconcile.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    QTextStream out(stdout);
    if (args.size() != 4 && args.size() != 5) {
        out << "usage: shop_day_reconcile PROGRAM_DIR SHARED_DIR LEDGER [EXPORT_DIR]" << Qt::endl;
        return 2;
    }
    QStringList problems;
    const ShopDay::Ledger ledger = ShopDay::readLedger(args.at(3), &problems);
    ShopDay::Report report = ShopDay::reconcile(args.at(1), args.at(2), args.value(4), ledger, 30 * 1024);
    report.problems = problems + report.problems;
    out << ShopDay::describe(ledger, report);
    out.flush();
    return report.problems.isEmpty() ? 0 : 1;
}
