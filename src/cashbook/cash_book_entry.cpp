#include "cashbook/cash_book_entry.h"

#include "shell/clock.h"
#include "shell/numbers.h"
#include "shell/textcodec.h"

#include <QStringList>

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
    return anyFromOne ? AmountCheck::Ready : AmountCheck::NothingEntered;
}

QByteArray entryMessage(const CashBookEntry& entry, const QString& etaCustomerCode, const QDateTime& at)
{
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
    return TextCodec::toCp1254(fields.join(QLatin1String(CashBook::kSeparator)));
}
