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
    int receipts = 0;            // sale blocks without a customer
    int invoices = 0;            // sale blocks that name a customer (code or title)
    int returnBlocks = 0;        // "01-SIA-" blocks
    QList<RateSales> byRate;     // sales by VAT rate, lowest rate first
    Totals fromBlocks;           // card: the card share; cash: the rest of each sale; returns: their totals
    std::optional<Totals> fromTotalsFile; // nullopt when the day has no totals file
    QList<ProductSales> topProducts;      // the ten best by amount, best first
    QStringList unreadable;      // "HR111226.002: 3. kayıt", one entry per block left out

    // The sales' takings of a day (cash and card of its sale blocks), for the chart.
    static double takings(const QString& haraketDir, const QDate& date);
    static DaySummary read(const QString& haraketDir, const QDate& date);
};
