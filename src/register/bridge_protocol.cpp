// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/bridge_protocol.h"

#include "shell/numbers.h"

#include <algorithm>

namespace BridgeProtocol {

namespace {

// The most characters the item text may have.
constexpr qsizetype kItemTextLength = 32;

// Head followed by each field and its closing "|".
QString compose(const QString& head, std::initializer_list<QString> fields)
{
    QString out = head;
    for (const QString& f : fields)
        out += fieldText(f) + u'|';
    return out;
}

Message unreadable(const QString& why)
{
    Message m;
    m.kind = Received::Unreadable;
    m.error = why;
    return m;
}

Message ofKind(Received kind)
{
    Message m;
    m.kind = kind;
    return m;
}

// Field `index`, or nothing when the message is too short.
bool hasField(const QStringList& fields, qsizetype index)
{
    // Indexes count from 0, where field 0 is the message type.
    return fields.size() > index;
}

// PaymentOk and PaymentWait carry no amount; the three amount kinds need field 2 to parse as
// Money, and any other kind is Other without checking further.
Message readReceiptInfo(const QStringList& fields)
{
    if (!hasField(fields, 1))
        return unreadable(QStringLiteral("FisBilgileri: tür yok"));
    const QString& kind = fields.at(1);
    if (kind == QLatin1String("PaymentOk"))
        return ofKind(Received::PaymentOk);
    if (kind == QLatin1String("PaymentWait"))
        return ofKind(Received::PaymentWait);
    Received r;
    if (kind == QLatin1String("TotalReceiptAmount"))
        r = Received::TotalAmount;
    else if (kind == QLatin1String("TotalReceiptPayment"))
        r = Received::TotalPayment;
    else if (kind == QLatin1String("Bakiye"))
        r = Received::Balance;
    else
        return ofKind(Received::Other);
    if (!hasField(fields, 2))
        return unreadable(QStringLiteral("FisBilgileri: tutar yok"));
    const auto value = Money::parse(fields.at(2));
    if (!value)
        return unreadable(QStringLiteral("FisBilgileri: tutar sayı değil: ") + fields.at(2));
    Message m = ofKind(r);
    // The trimmed amount text is kept beside the parsed amount.
    m.text = fields.at(2).trimmed();
    m.amount = *value;
    return m;
}

Message readPaymentRow(const QStringList& fields)
{
    // At least ten fields are needed; fields 1, 2, 6 and 9 are used, and only field 6 is parsed.
    if (!hasField(fields, 9))
        return unreadable(QStringLiteral("OdemeListesi: alan eksik"));
    const auto value = Money::parse(fields.at(6));
    if (!value)
        return unreadable(QStringLiteral("OdemeListesi: tutar sayı değil: ") + fields.at(6));
    Message m = ofKind(Received::PaymentListRow);
    m.row = PaymentRow{fields.at(1), fields.at(2), fields.at(6).trimmed(), fields.at(9)};
    m.amount = *value;
    return m;
}

// A message whose field 1 is its whole content.
Message readTextField(const QStringList& fields, Received kind)
{
    // fields.at(0) always exists, because split gives at least one element.
    if (!hasField(fields, 1))
        return unreadable(fields.at(0) + QStringLiteral(": alan eksik"));
    Message m = ofKind(kind);
    m.text = fields.at(1);
    return m;
}

} // namespace

QString fieldText(const QString& text)
{
    QString out = text;
    // "|" is the field separator, so "A|B" inside a field goes as "A/B".
    out.replace(u'|', u'/');
    return out;
}

QString deviceCode(const QString& deviceText)
{
    // "ABC-12" gives "ABC"; text without a dash is returned whole.
    const qsizetype dash = deviceText.indexOf(u'-');
    return dash < 0 ? deviceText : deviceText.left(dash);
}

QString registerCaption(const QString& registerName, const QString& receiptNumber)
{
    // No separator is put between the register name and the receipt number.
    return QStringLiteral("KASA:") + registerName + receiptNumber;
}

QString itemText(const QString& name, const QString& quantity, const QString& unitPrice)
{
    // A quantity of exactly 1 gives the name alone; a quantity that does not parse gets the
    // suffix. Example: "ELMA", "2", "3,50" gives suffix " 2X3,50" of 7 characters, so the name is
    // cut to 25.
    if (Num::parse(quantity) == 1.0)
        return name;
    const QString suffix = u' ' + quantity + u'X' + unitPrice;
    // A suffix of 32 characters or more leaves no room for the name; a
    // negative length would otherwise give the whole name back.
    const qsizetype room = std::max<qsizetype>(0, kItemTextLength - suffix.size());
    return name.left(room) + suffix;
}

QString pairing(const QString& deviceText)
{
    return compose(QStringLiteral("esleme|"), {deviceCode(deviceText)});
}

QString barcodeSwitch(const QString& baryaz)
{
    return compose(QStringLiteral("satis|urunbarkoduyazdir|"), {baryaz});
}

QString saleClear()
{
    return QStringLiteral("satis|SatisClear|");
}

QString footerCaption(const QString& caption)
{
    return compose(QStringLiteral("satis|Alt_Mesaj1Barkod|"), {caption});
}

QString footer2()
{
    return compose(QStringLiteral("satis|Alt_Mesaj2|"), {QStringLiteral("Teşekkür Ederiz")});
}

QString footer3()
{
    return compose(QStringLiteral("satis|Alt_Mesaj3|"),
                   {QStringLiteral("İade İşlemlerinde Bu Fişi Yanınızda Bulundurunuz.")});
}

QString footer4()
{
    return compose(QStringLiteral("satis|Alt_Mesaj4|"), {QString()});
}

QString footer5()
{
    return compose(QStringLiteral("satis|Alt_Mesaj5|"), {QString()});
}

QString saleLine(const SaleLine& line)
{
    // A line without a name gives an empty string, which saleMessages leaves out.
    if (line[ColName].isEmpty())
        return QString();
    return compose(QStringLiteral("satis|SatisEkle|"),
                   {line[ColBarcode], itemText(line[ColName], line[ColQuantity], line[ColUnitPrice]), line[ColVat],
                    QStringLiteral("1"), QStringLiteral("0"), line[ColLineTotal], QStringLiteral("0"), QString()});
}

QString saleSend()
{
    return QStringLiteral("satis|SatisGonder|");
}

QString cashPayment(const QString& amount)
{
    return compose(QStringLiteral("Nakit|"), {amount});
}

QString cardPayment(const QString& bankNumber, const QString& amount)
{
    // Bank number, then "1", the amount and "1" again as fixed fields.
    return compose(QStringLiteral("Kredi|"), {bankNumber, QStringLiteral("1"), amount, QStringLiteral("1")});
}

QString returnPayment(const QString& amount)
{
    return compose(QStringLiteral("DigerOdeme|8|"), {amount, QStringLiteral("Ürünler İade Alındı")});
}

QString cancelPayment(const QString& paymentNumber)
{
    return compose(QStringLiteral("Odemeiptal|"), {paymentNumber});
}

QString cancelReceipt()
{
    return QStringLiteral("fisiptal|");
}

QStringList saleMessages(const QString& baryaz, const QString& caption, const QList<SaleLine>& lines)
{
    // Sent in this order: barcode switch, clear, the five footer messages, one SatisEkle per named
    // line, and SatisGonder last.
    QStringList out{barcodeSwitch(baryaz), saleClear(), footerCaption(caption), footer2(), footer3(), footer4(),
                    footer5()};
    for (const SaleLine& line : lines) {
        const QString m = saleLine(line);
        if (!m.isEmpty())
            out.append(m);
    }
    out.append(saleSend());
    return out;
}

// The lost-register codes are checked before the empty check, so "AlertMessage|[61440]" also reads
// as a lost connection.
Message read(const QString& text)
{
    // The lost register is recognised anywhere in the text, before its type.
    if (text.contains(QLatin1String("[61440]")))
        return ofKind(Received::LostConnection61440);
    if (text.contains(QLatin1String("[61447]")))
        return ofKind(Received::LostConnection61447);
    if (text.isEmpty())
        return unreadable(QStringLiteral("boş mesaj"));

    // Text without "|" splits into one field, so the fieldless types below are still recognised.
    const QStringList fields = text.split(u'|');
    const QString& type = fields.at(0);
    // Types without fields are read also without any "|".
    if (type == QLatin1String("EslemeOk"))
        return ofKind(Received::PairingOk);
    if (type == QLatin1String("EslemeError"))
        return ofKind(Received::PairingError);
    if (type == QLatin1String("OdemeListesiClear"))
        return ofKind(Received::PaymentListClear);
    if (type == QLatin1String("BankaListClear"))
        return ofKind(Received::BankListClear);
    if (type == QLatin1String("DepartmanListClear"))
        return ofKind(Received::DepartmentListClear);
    // Every other type needs at least one "|".
    if (fields.size() < 2)
        return unreadable(QStringLiteral("\"|\" yok"));
    if (type == QLatin1String("FisBilgileri"))
        return readReceiptInfo(fields);
    if (type == QLatin1String("OdemeListesi"))
        return readPaymentRow(fields);
    if (type == QLatin1String("AlertMessage"))
        return readTextField(fields, Received::Alert);
    if (type == QLatin1String("CihazList"))
        return readTextField(fields, Received::DeviceListItem);
    if (type == QLatin1String("BankaList"))
        return readTextField(fields, Received::BankListItem);
    if (type == QLatin1String("DepartmanList"))
        return readTextField(fields, Received::DepartmentListItem);
    // Only the text "BekleyenFis" counts as a pending receipt; any other Message is Other.
    if (type == QLatin1String("Message"))
        return ofKind(fields.at(1) == QLatin1String("BekleyenFis") ? Received::PendingReceipt : Received::Other);
    // Unknown types are Other, not Unreadable.
    return ofKind(Received::Other);
}

} // namespace BridgeProtocol
