// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_panel_view.h"

// Builds the panel's view from the flow's state. Texts, colours, amounts, log, focus and payment
// rows are copied as they stand, and the buttons follow from the phase and returnMode. For
// example, a sale in Cancelling hides the record, POS-cash and bank buttons and the cash amount,
// and enables cancel only once the payment list is empty. In Paid, the POS-cash and bank buttons
// hide while record stays. The highlighted amount is the chosen payment's field, or -1 for None.
RegisterPanelView panelView(const RegisterPanelState& s)
{
    using P = RegisterPhase;
    RegisterPanelView v;
    v.open = s.open;
    v.windowEnabled = s.windowEnabled;
    v.pairingText = s.pairingText;
    v.pairingColour = s.pairingColour;
    v.banner = s.banner;
    v.bannerColour = s.bannerColour;
    v.receiptTotal = s.receiptTotal;
    v.paid = s.paid;
    for (int i = 0; i < 4; ++i)
        v.amounts[i] = s.amounts[i];
    v.logVisible = s.logVisible;
    v.focus = s.focus;
    v.payments = s.payments;
    v.log = s.log;

    const bool cancelling = s.phase == P::Cancelling;
    // Paying is over once the register reported the receipt paid.
    const bool paying = s.phase == P::Open || s.phase == P::Sent || s.phase == P::Idle || s.phase == P::Resending;
    const bool sale = !s.returnMode;
    v.recordButtonVisible = sale && !cancelling;
    v.posCashButtonVisible = paying && !cancelling;
    v.amountVisible[0] = !cancelling;
    for (int k = 0; k < 3; ++k) {
        v.bankButtonCaption[k] = s.bankButtonCaption[k];
        v.cardCaption[k] = s.cardCaption[k];
        v.bankButtonVisible[k] = s.bankShown[k] && sale && paying;
        v.amountVisible[k + 1] = s.bankShown[k] && sale && !cancelling;
    }
    v.returnButtonVisible = s.returnMode && s.phase == P::Sent;
    v.sendButtonEnabled = s.phase == P::Open;
    // A receipt from before is cancelled whole only once its payments are.
    v.cancelButtonEnabled = !cancelling || s.payments.isEmpty();
    v.highlightedAmount = RegisterPayments::kind(s.payment).field;
    return v;
}
