// SPDX-License-Identifier: GPL-3.0-or-later
#include "tag_catalog.h"

// The list is built once, on the first call, as a function-local static, so the returned reference
// stays valid and its order is fixed.
const QList<TagMeaning>& invoiceTags()
{
    // Each entry pairs the exact tag text with the meaning shown to the one who designs the form.
    // Matching against these tags is case-sensitive.
    static const QList<TagMeaning> tags = {
        {QStringLiteral("FATURA NO"), QStringLiteral("Fatura numarası")},
        {QStringLiteral("FATURA TARIHI"), QStringLiteral("Fatura tarihi (yazdırıldığı gün)")},
        {QStringLiteral("FATURA SAATI"), QStringLiteral("Fatura saati (yazdırıldığı an)")},
        {QStringLiteral("FATURA TOP.TUTAR"), QStringLiteral("Ara toplam (sayfa sayfa yürüyen toplam)")},
        {QStringLiteral("FATURA TOP.INDIRIM TUTARI"), QStringLiteral("Toplam indirim")},
        {QStringLiteral("FATURA TOP.KDV TUTARI"), QStringLiteral("Toplam KDV")},
        {QStringLiteral("FATURA KDV TUTARLARI"), QStringLiteral("KDV dökümü (her oran bir satır)")},
        {QStringLiteral("FATURA GENEL TOPLAM"), QStringLiteral("Genel toplam")},
        {QStringLiteral("FATURA GENEL TOP.YAZI ILE"), QStringLiteral("Genel toplam yazıyla")},
        {QStringLiteral("CARI UNVAN"), QStringLiteral("Cari ünvanı")},
        {QStringLiteral("CARI YETKILI"), QStringLiteral("Cari yetkilisi")},
        {QStringLiteral("CARI VERGINO"), QStringLiteral("Cari vergi numarası")},
        {QStringLiteral("CARI VERGIDAIRESI"), QStringLiteral("Cari vergi dairesi")},
        {QStringLiteral("CARI TELEFON"), QStringLiteral("Cari telefonu")},
        {QStringLiteral("CARI ADRES"), QStringLiteral("Cari adresi")},
        {QStringLiteral("CARI SEHIR"), QStringLiteral("Cari şehri")},
        {QStringLiteral("STOK LISTESIRANO"), QStringLiteral("Satır sıra numarası")},
        {QStringLiteral("STOK BARKOD"), QStringLiteral("Barkod")},
        {QStringLiteral("STOK KODU"), QStringLiteral("Stok kodu")},
        {QStringLiteral("STOK CINSI"), QStringLiteral("Ürün adı (devreden satırda \"Nakli Yekün\")")},
        {QStringLiteral("STOK KDV"), QStringLiteral("KDV oranı (%)")},
        {QStringLiteral("STOK BIRIM"), QStringLiteral("Birim")},
        {QStringLiteral("STOK BIRIMFIYAT"), QStringLiteral("Birim fiyat")},
        {QStringLiteral("STOK MIKTAR"), QStringLiteral("Miktar")},
        {QStringLiteral("STOK TUTAR"), QStringLiteral("Satır tutarı")},
        {QStringLiteral("STOK INDIRIM"), QStringLiteral("Satır indirimi")},
        {QStringLiteral("STOK TOPTUTAR"), QStringLiteral("İndirimli satır tutarı")},
    };
    return tags;
}

// Walks the catalogue in order and returns the meaning of the first tag that equals the given text
// exactly. Case and spacing must match.
QString tagMeaning(const QString& tag)
{
    for (const TagMeaning& t : invoiceTags()) {
        if (t.tag == tag)
            return t.meaning;
    }
    // An unknown tag, including an empty one, yields an empty string, which the caller can take to
    // mean the till does not fill it.
    return QString();
}
