// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

// Where a receipt stands in its life on the register. The journal
// (okcbekleyen.json) keeps Sent and Paid on disk before the next message
// goes out, so a restart takes the receipt up where it was.
enum class RegisterPhase {
    Idle,       // nothing on the register for this till
    Open,       // the panel shows a sale that was not sent
    Sent,       // the sale is on the register, waiting for its payments
    Paid,       // the register reported it paid; the record is not yet durable
    Cancelling, // the register holds a receipt not ours: its payments are cancelled first
    Resending,  // the last receipt recorded without the register was sent again
};

namespace RegisterPhases {

QString name(RegisterPhase phase);

// The transitions a receipt may take; any other is a fault of the flow.
bool allowed(RegisterPhase from, RegisterPhase to);

// A sale is held (scans and changes refused) in these phases.
inline bool holdsSale(RegisterPhase phase)
{
    return phase == RegisterPhase::Sent || phase == RegisterPhase::Paid;
}

} // namespace RegisterPhases

enum class RegisterPayment { None, Cash, Card1, Card2, Card3 };

// The payment kinds of the panel: the amount field each is typed in, the
// bank it goes through (or none for cash) and its word in okcsonfis.tkm.
struct RegisterPaymentKind {
    RegisterPayment payment;
    int field; // the panel's amount field: 0 cash, 1..3 the banks
    int bank;  // 0..2, or -1 for cash
    const char* word;
};

namespace RegisterPayments {

const RegisterPaymentKind& kind(RegisterPayment payment);
// The card payment through bank 0..2.
RegisterPayment ofBank(int bank);

} // namespace RegisterPayments
