// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

// One entry of the register's cash book, as the cashier typed it, and the
// message the accounting side's cash book service takes.
namespace CashBook {

inline constexpr quint16 kPort = 3355;
inline constexpr char kSeparator[] = "<123>";
// The only reply that confirms an entry.
inline constexpr char kConfirmation[] = "kayityapildi";

} // namespace CashBook

struct CashBookEntry {
    QString cash;   // "KASA NAKİT"
    QString card;   // "KREDİ KARTI"
    QString refund; // "İADE NAKİT ÖDEME"
    QString other;  // "DİĞER ÖDEME"
    QString note;   // "AÇIKLAMA"
};

enum class AmountCheck {
    Ready,          // at least one amount of 1 or more
    NothingEntered, // every amount below 1
    NotANumber,     // an amount that cannot be read, such as "1,,5"
    OutOfRange,     // an amount below 0 or above 999.999.999,99
};

// Reads the four amounts with the decimal comma; a text that is not a
// number wins over an amount out of range, and that over the below-1 rule.
AmountCheck checkAmounts(const CashBookEntry& entry);

// For the first amount below 0 or above 999.999.999,99, the message that
// names it; empty when every amount is within (or not a number).
QString amountRangeMessage(const CashBookEntry& entry);

// "100", the time, the ETA customer code, the date and the five texts as
// typed, joined by "<123>", in Windows-1254. Time and date are written
// HH:mm:ss and dd.MM.yyyy whatever the machine's locale. Nothing is escaped:
// a note holding "<123>" goes as typed.
QByteArray entryMessage(const CashBookEntry& entry, const QString& etaCustomerCode, const QDateTime& at);
