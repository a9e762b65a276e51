// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_phase.h"

#include <iterator>

namespace {

using P = RegisterPhase;

// from -> to. Idle -> Sent is a receipt the journal kept from before a
// restart; Sent -> Open is one the register no longer holds, unpaid;
// Resending -> Open drops a resent copy (its sale is recorded) for a new sale.
constexpr struct {
    P from, to;
} kTransitions[] = {
    {P::Idle, P::Open},       {P::Idle, P::Sent},       {P::Idle, P::Paid},       {P::Idle, P::Cancelling},
    {P::Idle, P::Resending},  {P::Open, P::Idle},       {P::Open, P::Sent},       {P::Open, P::Cancelling},
    {P::Sent, P::Idle},       {P::Sent, P::Paid},       {P::Sent, P::Open},       {P::Sent, P::Cancelling},
    {P::Paid, P::Idle},       {P::Cancelling, P::Idle}, {P::Resending, P::Idle},  {P::Resending, P::Cancelling}, {P::Resending, P::Open},
};

constexpr RegisterPaymentKind kKinds[] = {
    {RegisterPayment::None, -1, -1, ""},
    {RegisterPayment::Cash, 0, -1, "nakit"},
    {RegisterPayment::Card1, 1, 0, "kredi1"},
    {RegisterPayment::Card2, 2, 1, "kredi2"},
    {RegisterPayment::Card3, 3, 2, "kredi3"},
};

} // namespace

QString RegisterPhases::name(RegisterPhase phase)
{
    switch (phase) {
    case P::Idle: return QStringLiteral("Idle");
    case P::Open: return QStringLiteral("Open");
    case P::Sent: return QStringLiteral("Sent");
    case P::Paid: return QStringLiteral("Paid");
    case P::Cancelling: return QStringLiteral("Cancelling");
    case P::Resending: return QStringLiteral("Resending");
    }
    return QString();
}

bool RegisterPhases::allowed(RegisterPhase from, RegisterPhase to)
{
    if (from == to)
        return true;
    for (const auto& t : kTransitions) {
        if (t.from == from && t.to == to)
            return true;
    }
    return false;
}

const RegisterPaymentKind& RegisterPayments::kind(RegisterPayment payment)
{
    for (const RegisterPaymentKind& k : kKinds) {
        if (k.payment == payment)
            return k;
    }
    return kKinds[0];
}

RegisterPayment RegisterPayments::ofBank(int bank)
{
    for (const RegisterPaymentKind& k : kKinds) {
        if (k.bank == bank && bank >= 0)
            return k.payment;
    }
    return RegisterPayment::None;
}
