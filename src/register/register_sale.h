// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"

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
};
