// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/settings_store.h"
#include "shell/inifile.h"

#include <QDate>
#include <QString>

#include <array>

// Receipt and invoice numbers: the receipt number counts the day's sales
// and starts again at 0001 on a new day; the invoice number runs through
// one of three series chosen by the customer kind and never restarts.
namespace Numbering {

// The number shown plus one (an empty or non-numeric field counts as 0),
// stored with today's date; `next` gets the new number to show. False when
// param.tkm could not be written.
bool advanceReceipt(const SettingsStore& store, const QString& shown, const QDate& today, QString* next,
                    QString* error = nullptr);
// The keys advanceReceipt stores, for a caller that stores them together
// with other keys of param.tkm in one write.
QList<Ini::KeyValue> receiptKeys(const QString& shown, const QDate& today, QString* next);

enum class Series { Plain = 0, EInvoice = 1, EArchive = 2 };
// "1" e-invoice, "2" e-archive, anything else the plain series.
Series seriesOf(const QString& customerKind);
// The [sablon] key holding the last number of the customer kind's series.
QString counterKey(const QString& customerKind);

class InvoiceCounters {
public:
    // The series' last number + 1, kept in memory; the text to show in
    // ftno, or an error text (the number is then kept as it was and nothing
    // is shown).
    struct Shown {
        QString number;
        QString error;
    };
    Shown show(const SettingsStore& store, const QString& customerKind);
    // Writes the series' counter as last computed (0 when never shown), but
    // never below the number stored: a number once used is never given again.
    bool store(const SettingsStore& store, const QString& customerKind) const;
    // True when the counter of the kind's series is not above the number
    // stored, so it has been used (printed or saved) since it was shown.
    bool isUsed(const SettingsStore& store, const QString& customerKind) const;
    // The series' counter set to a number shown earlier (an invoice printed for the sale).
    void keep(const QString& customerKind, int counter) { m_counters[static_cast<size_t>(seriesOf(customerKind))] = counter; }
    // The key store() writes, for a write of several keys at once (never below the number stored).
    Ini::KeyValue counterEntry(const SettingsStore& store, const QString& customerKind) const;

    int counter(Series s) const { return m_counters[static_cast<size_t>(s)]; }

private:
    std::array<int, 3> m_counters{};
};

} // namespace Numbering
