// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_entry.h"

#include "shell/clock.h"
#include "shell/numbers.h"
#include "shell/textcodec.h"

#include <QStringList>

namespace {

// The largest amount the cash book takes.
constexpr double kLargestAmount = 999999999.99;

} // namespace

// Goes through the four amounts in form order and returns at the first one out of range. A text
// that Num::parse cannot read is skipped here and left to checkAmounts. For example, if card reads
// as 1000000000, that is above kLargestAmount, so the message names KREDİ KARTI with the trimmed
// text.
QString amountRangeMessage(const CashBookEntry& entry)
{
    const std::pair<const QString*, const char*> amounts[] = {{&entry.cash, "KASA NAKİT"},
                                                              {&entry.card, "KREDİ KARTI"},
                                                              {&entry.refund, "İADE NAKİT ÖDEME"},
                                                              {&entry.other, "DİĞER ÖDEME"}};
    for (const auto& [text, caption] : amounts) {
        const std::optional<double> value = Num::parse(*text);
        if (value && (*value < 0 || *value > kLargestAmount))
            return QStringLiteral("%1 tutarı 0 ile 999.999.999,99 arasında olmalıdır: %2")
                .arg(QString::fromUtf8(caption), text->trimmed());
    }
    return {};
}

// An unreadable amount returns NotANumber before the range is looked at. As a result,
// amountRangeMessage below only sees readable texts. For example, all four at 0,50 give
// NothingEntered, while one at 1,00 gives Ready.
AmountCheck checkAmounts(const CashBookEntry& entry)
{
    bool anyFromOne = false;
    for (const QString* text : {&entry.cash, &entry.card, &entry.refund, &entry.other}) {
        const std::optional<double> value = Num::parse(*text);
        if (!value)
            return AmountCheck::NotANumber;
        if (*value >= 1)
            anyFromOne = true;
    }
    if (!amountRangeMessage(entry).isEmpty())
        return AmountCheck::OutOfRange;
    // anyFromOne may come from an out-of-range amount, but that case has already returned
    // OutOfRange.
    return anyFromOne ? AmountCheck::Ready : AmountCheck::NothingEntered;
}

QByteArray entryMessage(const CashBookEntry& entry, const QString& etaCustomerCode, const QDateTime& at)
{
    // The field order is the message layout: the time comes before the customer code and the date
    // after it. The amounts go as the cashier typed them, with the comma, and not as the parsed
    // numbers.
    const QStringList fields{
        QStringLiteral("100"),
        at.time().toString(QStringLiteral("HH:mm:ss")),
        etaCustomerCode,
        Clock::shortDate(at.date()),
        entry.cash,
        entry.card,
        entry.refund,
        entry.other,
        entry.note,
    };
    // The whole joined text is converted to Windows-1254 at once, separators included.
    return TextCodec::toCp1254(fields.join(QLatin1String(CashBook::kSeparator)));
}
