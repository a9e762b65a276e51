// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// How a sale was paid, as the record-type choice, the register's last
// receipt and the POS file name it: "nakit", "kredi", "iade".
enum class PaymentKind { Cash, Card, Return };

QString paymentKindWord(PaymentKind kind);
// The kind a stored word names; nullopt for any other text.
std::optional<PaymentKind> paymentKindOf(const QString& word);
