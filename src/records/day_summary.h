// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The day at a glance, read from the day's movement files of every
// register and the day's totals file, which it only reads. A block that is
// not in the layout the till writes (cut short, a line out of place, a
// field that is not a number) is left out and named in `unreadable`.
struct DaySummary {
    struct RateSales {
        int rate = 0;
        double net = 0, vat = 0, gross = 0;
    };
    struct ProductSales {
        QString stockCode, name;
        double quantity = 0, amount = 0;
    };
    struct Totals {
        double cash = 0, card = 0, returns = 0;
    };

    QDate date;
    QStringList registers;       // the registers whose files were read, in name order
                                 // (only files named HRddMMyy.<register>, no dot in the name: copies such
                                 // as "HR121226.001.yedek" are not the day's)
    int receipts = 0;            // sale blocks without a customer
    int invoices = 0;            // sale blocks that name a customer (code or title)
    int returnBlocks = 0;        // "01-SIA-" blocks
    QList<RateSales> byRate;     // sales by VAT rate, lowest rate first
    Totals fromBlocks;           // card: the card share; cash: the rest of each sale; returns: their totals
    std::optional<Totals> fromTotalsFile; // nullopt when the day has no totals file
    // What the registers themselves took (their OKC files): the sales they
    // reported paid, which a dialog save's totals file never sees.
    Totals fromRegisters;
    int registerReceipts = 0;
    QList<ProductSales> topProducts;      // the ten best by amount, best first
    QStringList unreadable;      // "HR111226.002: 3. kayıt", one entry per block left out

    // One line of the payment comparison: the movement blocks, the registers'
    // own record and the totals file, and what is left over.
    struct PaymentRow {
        QString name;
        double blocks = 0, registers = 0;
        std::optional<double> file;       // nullopt when the day has no totals file
        std::optional<qint64> difference; // kuruş: blocks - registers - file
        // Whether the files can tell a difference here: a card sale saved with
        // F3 but no F9 share carries card 0,00 in its block, so only the sum of
        // cash and card, and the returns, can be compared.
        bool telling = false;
        bool differs() const { return telling && difference && *difference != 0; }
    };
    QList<PaymentRow> paymentRows() const;
    // Why the cash and card lines may differ without a fault.
    static QString paymentNote();

    // The sales' takings of a day (cash and card of its sale blocks), for the chart.
    static double takings(const QString& haraketDir, const QDate& date);
    static DaySummary read(const QString& haraketDir, const QDate& date);
};
