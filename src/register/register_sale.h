// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"
#include "shell/money.h"

#include <QList>
#include <QString>

// The sale as it goes to the register, kept as it was sent: the register
// is paid for exactly this, whatever the window shows by then.
struct RegisterSale {
    QList<SaleLine> lines;
    QString grandTotal;    // the grand total caption
    QString caption;       // BridgeProtocol::registerCaption(register name, receipt number)
    QString receiptNumber; // the receipt number shown when it was sent
    QString invoiceNumber; // the invoice number shown when it was sent
    QString cash, card;    // the sale's cash and card fields (nkit1, krd1) as they stood
    SaleCustomer customer;

    Money total() const { return Money::parse(grandTotal).value_or(Money()); }
};

// Record `sale`, the sale that was sent, now that the register reported it
// paid. Its block carries the sale's own cash and card fields (`cash`,
// `card`), as a dialog save writes them; `paymentKind` ("nakit", "kredi",
// or "iade" for a return) goes to the POS file. The register's own split
// of the payment is kept apart.
struct RegisterRecord {
    RegisterSale sale;
    bool asReturn = false;
    QString paymentKind;
    QString cash;
    QString card;
    Money registerCash;       // cash the register kept on the receipt
    Money registerBanks[3];   // card payments through bank 1..3
    Money total;              // the receipt's total
    Money paid;               // what was handed over for it (cash handed + cards)
    bool paidInCash = false;  // a cash payment was sent for it

    Money registerCard() const { return registerBanks[0] + registerBanks[1] + registerBanks[2]; }
};
