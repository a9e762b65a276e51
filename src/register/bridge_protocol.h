// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"
#include "shell/money.h"

#include <QList>
#include <QString>
#include <QStringList>

// The text messages exchanged with the register bridge. Every message the
// till sends ends each field with "|"; a received message is split at every
// "|", field 0 naming its type. No escaping exists on the register side, so a
// "|" inside a field text is sent as "/" (it would shift the fields).
namespace BridgeProtocol {

// A field text as it may be sent: every "|" becomes "/".
QString fieldText(const QString& text);

// The device code of a device text: the part before the first "-", or the
// whole text when it has none.
QString deviceCode(const QString& deviceText);

// "KASA:" + register name + receipt number (the footer barcode caption).
QString registerCaption(const QString& registerName, const QString& receiptNumber);

// The item text of a sale line: the product name when the quantity is 1,
// otherwise the name cut so that name + " <qty>X<unit price>" fits in 32
// characters.
QString itemText(const QString& name, const QString& quantity, const QString& unitPrice);

QString pairing(const QString& deviceText);
QString barcodeSwitch(const QString& baryaz);
QString saleClear();
QString footerCaption(const QString& caption);
QString footer2();
QString footer3();
QString footer4();
QString footer5();
// One "satis|SatisEkle|" message; an empty text for a line without a name.
QString saleLine(const SaleLine& line);
QString saleSend();
QString cashPayment(const QString& amount);
QString cardPayment(const QString& bankNumber, const QString& amount);
QString returnPayment(const QString& amount);
QString cancelPayment(const QString& paymentNumber);
QString cancelReceipt();

// The whole sale in sending order: barcode switch, clear, the five footers,
// one message per named line, the closing send.
QStringList saleMessages(const QString& baryaz, const QString& caption, const QList<SaleLine>& lines);

// What a received text means.
enum class Received {
    Unreadable,          // empty, no "|" where fields are needed, fields missing, amount not a number
    LostConnection61440, // contains "[61440]"
    LostConnection61447, // contains "[61447]"
    PairingOk,           // EslemeOk
    PairingError,        // EslemeError
    Alert,               // AlertMessage: text
    TotalAmount,         // FisBilgileri TotalReceiptAmount: amount
    TotalPayment,        // FisBilgileri TotalReceiptPayment: amount
    Balance,             // FisBilgileri Bakiye: amount
    PaymentOk,           // FisBilgileri PaymentOk
    PaymentWait,         // FisBilgileri PaymentWait
    PaymentListClear,    // OdemeListesiClear
    PaymentListRow,      // OdemeListesi: row
    PendingReceipt,      // Message BekleyenFis
    DeviceListItem,      // CihazList: text
    BankListClear,       // BankaListClear
    BankListItem,        // BankaList: text
    DepartmentListClear, // DepartmanListClear
    DepartmentListItem,  // DepartmanList: text
    Other,               // a readable message of a type the till does not act on
};

// One payment of the register's payment list.
struct PaymentRow {
    QString number, type, amount, bank;
    bool operator==(const PaymentRow&) const = default;
};

struct Message {
    Received kind = Received::Unreadable;
    QString text;   // Alert, the list items; the amount text as received for the amounts
    Money amount;      // the amount kinds and PaymentListRow
    PaymentRow row;    // PaymentListRow
    QString error;     // Unreadable: why, for the log
};

// Reads one received text; never fails, bad input gives Unreadable.
Message read(const QString& text);

} // namespace BridgeProtocol
