// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/payment_kind.h"

QString paymentKindWord(PaymentKind kind)
{
    switch (kind) {
    case PaymentKind::Cash: return QStringLiteral("nakit");
    case PaymentKind::Card: return QStringLiteral("kredi");
    case PaymentKind::Return: return QStringLiteral("iade");
    }
    // This is reached only for a value outside the three enumerators, which gets an empty word.
    return QString();
}

std::optional<PaymentKind> paymentKindOf(const QString& word)
{
    // The word is compared exactly against each kind's word, so "Nakit" or " nakit" gives nullopt.
    for (PaymentKind kind : {PaymentKind::Cash, PaymentKind::Card, PaymentKind::Return})
        if (word == paymentKindWord(kind))
            return kind;
    return std::nullopt;
}
