// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_layouts.h"

#include "config/settings_store.h"
#include "invoice/invoice_layout.h"
#include "invoice/invoice_layout_files.h"
#include "shell/durable_file.h"

namespace {

// Page bounds in millimetres on the 210 mm wide page: a 15 mm margin on each side leaves 180 mm.
// Every column, total box and footer line below ends exactly at kRight.
constexpr double kLeft = 15;
constexpr double kRight = 195;
// kTableTop is the y of the column caption row inside the page header. The header is kTableTop + 7
// high, so the 7 mm captions close the header and the detail rows start right under them.
// kRowHeight is both the cell height and the height of the detail section.
constexpr double kTableTop = 80;
constexpr double kRowHeight = 6;

// Builds one label from a box in millimetres. An empty `tag` leaves the label as fixed `text`, and
// a tag with empty text takes its content from the tagged field. The frame letters set which sides
// are drawn, so a caption framed "LTB" next to a value framed "TRB" prints as one closed box with
// a divider.
InvoiceLabel label(double x, double y, double w, double h, const QString& text, const QString& tag = QString(),
                   double size = 8, bool bold = false, PageCanvas::Align align = PageCanvas::AlignLeft,
                   const QString& frame = QString())
{
    InvoiceLabel l;
    l.boxMm = QRectF(x, y, w, h);
    l.text = text;
    l.tag = tag;
    l.font = {QStringLiteral("DejaVu Sans"), size, bold};
    l.align = align;
    l.frame = frame;
    // An unframed label gets 0.2 mm and a framed one 0.25 mm. The detail cells override this
    // afterwards.
    l.lineWidthMm = frame.isEmpty() ? 0.2 : 0.25;
    return l;
}

// Text of several lines starts at the top of its box.
InvoiceLabel atTop(InvoiceLabel label)
{
    label.valign = PageCanvas::VAlignTop;
    return label;
}

// A table column: its x and width in mm, the caption printed in the header row, the tag each
// detail cell fills from, and the alignment shared by caption and cells.
struct Column {
    double x, width;
    const char16_t* caption;
    const char* tag;
    PageCanvas::Align align;
};

// The columns tile without gaps, each x being the previous x plus its width (15+9=24, 24+24=48, …
// 175+20=195). The table therefore spans kLeft to kRight exactly, and widening one column means
// shifting every later x.
const Column kColumns[] = {
    {15, 9, u"Sıra", "STOK LISTESIRANO", PageCanvas::AlignCenter},
    {24, 24, u"Stok Kodu", "STOK KODU", PageCanvas::AlignLeft},
    {48, 56, u"Ürün / Hizmet", "STOK CINSI", PageCanvas::AlignLeft},
    {104, 14, u"Miktar", "STOK MIKTAR", PageCanvas::AlignRight},
    {118, 12, u"Birim", "STOK BIRIM", PageCanvas::AlignLeft},
    {130, 20, u"Birim Fiyat", "STOK BIRIMFIYAT", PageCanvas::AlignRight},
    {150, 10, u"KDV%", "STOK KDV", PageCanvas::AlignRight},
    {160, 15, u"İndirim", "STOK INDIRIM", PageCanvas::AlignRight},
    {175, 20, u"Tutar", "STOK TOPTUTAR", PageCanvas::AlignRight},
};

// A printed page is not an electronic document: the title says what it is,
// the small note which electronic kind the customer takes.
InvoiceLayout makeLayout(const QString& title, const QString& note, const ReceiptLayoutSettings& company)
{
    InvoiceLayout layout;
    // A4 portrait, 210 × 297 mm.
    layout.pageMm = QSizeF(210, 297);
    layout.topMarginMm = 12;
    layout.bottomMarginMm = 12;

    QList<InvoiceLabel>& header = layout.pageHeader.labels;
    // 80 + 7 = 87 mm. The caption row at y 80 is the last thing in the header.
    layout.pageHeader.heightMm = kTableTop + 7;
    header << label(kLeft, 0, 100, 7, company.baslikText, QString(), 13, true);
    header << atTop(label(kLeft, 8, 100, 22, company.ust, QString(), 8.5));
    // The right block runs from x 110 to kRight, 85 mm wide, holding the title, the rule under it,
    // the optional note and the number/date/time boxes.
    header << label(110, 0, kRight - 110, 9, title, QString(), 15, true, PageCanvas::AlignRight);
    // A zero-height label drawn only with its "T" edge, which makes a horizontal rule under the
    // title.
    header << label(110, 10, kRight - 110, 0, QString(), QString(), 8, false, PageCanvas::AlignLeft, QStringLiteral("T"));
    if (!note.isEmpty())
        header << label(110, 11, kRight - 110, 4.5, note, QString(), 7.5, false, PageCanvas::AlignRight);
    // Three caption/value rows, 6.5 mm apart at y 34, 40.5 and 47. Captions fill x 130–155 and
    // values fill 155–195.
    const std::pair<const char16_t*, const char*> info[] = {
        {u"Fatura No", "FATURA NO"}, {u"Tarih", "FATURA TARIHI"}, {u"Saat", "FATURA SAATI"}};
    for (int i = 0; i < 3; ++i) {
        const double y = 34 + i * 6.5;
        header << label(130, y, 25, 6.5, QString::fromUtf16(info[i].first), QString(), 8.5, true, PageCanvas::AlignLeft,
                        QStringLiteral("LTB"));
        header << label(155, y, 40, 6.5, QString(), QLatin1String(info[i].second), 8.5, false, PageCanvas::AlignRight,
                        QStringLiteral("TRB"));
    }
    header << label(110, 55, kRight - 110, 4.5, QStringLiteral("{KDVDURUMU}"), QString(), 7.5, false,
                    PageCanvas::AlignRight);
    header << label(130, 60, 65, 5, QStringLiteral("Sayfa {SAYFA} / {SAYFALAR}"), QString(), 8, false,
                    PageCanvas::AlignRight);

    // An empty framed box, 105 × 40 mm from y 34 to 74, that outlines the customer block. The
    // labels after it sit 1 mm inside it, from x 16 to 119.
    header << label(kLeft, 34, 105, 40, QString(), QString(), 8, false, PageCanvas::AlignLeft, QStringLiteral("LTRB"));
    header << label(kLeft + 1, 35, 103, 5, QStringLiteral("SAYIN"), QString(), 8, true);
    // Room for a title of two lines: company names run long.
    header << atTop(label(kLeft + 1, 40, 103, 9, QString(), QStringLiteral("CARI UNVAN"), 9.5, true));
    header << atTop(label(kLeft + 1, 49, 103, 8, QString(), QStringLiteral("CARI ADRES"), 8));
    header << label(kLeft + 1, 57, 103, 4, QString(), QStringLiteral("CARI SEHIR"), 8);
    const std::pair<const char16_t*, const char*> customer[] = {
        {u"Vergi Dairesi", "CARI VERGIDAIRESI"}, {u"Vergi No", "CARI VERGINO"}, {u"Telefon", "CARI TELEFON"}};
    // Tax office takes a row of its own (25 + 78 mm). Tax number and phone share the next row: 25
    // + 30 + 14 + 34 = 103 mm, the same width as the inner box.
    header << label(kLeft + 1, 61, 25, 4.5, QString::fromUtf16(customer[0].first), QString(), 8, true);
    header << label(kLeft + 26, 61, 78, 4.5, QString(), QLatin1String(customer[0].second), 8);
    header << label(kLeft + 1, 65.5, 25, 4.5, QString::fromUtf16(customer[1].first), QString(), 8, true);
    header << label(kLeft + 26, 65.5, 30, 4.5, QString(), QLatin1String(customer[1].second), 8);
    header << label(kLeft + 56, 65.5, 14, 4.5, QString::fromUtf16(customer[2].first), QString(), 8, true);
    header << label(kLeft + 70, 65.5, 34, 4.5, QString(), QLatin1String(customer[2].second), 8);
    header << label(kLeft + 1, 70, 25, 4, QStringLiteral("Yetkili"), QString(), 8, true);
    header << label(kLeft + 26, 70, 78, 4, QString(), QStringLiteral("CARI YETKILI"), 8);
    // Captions reuse the detail cells' x, width and alignment, so each caption sits exactly over
    // its column.
    for (const Column& c : kColumns)
        header << label(c.x, kTableTop, c.width, 7, QString::fromUtf16(c.caption), QString(), 7.5, true, c.align,
                        QStringLiteral("LTRB"));

    layout.detail.heightMm = kRowHeight;
    // Each cell sits at y 0 of its row and is framed "LRB" without a top edge. Stacked rows then
    // form one grid whose top line is the caption row's frame.
    for (const Column& c : kColumns) {
        InvoiceLabel cell = label(c.x, 0, c.width, kRowHeight, QString(), QLatin1String(c.tag), 7.5, false, c.align,
                                  QStringLiteral("LRB"));
        // Thinner than the 0.25 mm given to framed labels, so the row grid is lighter than the
        // header boxes.
        cell.lineWidthMm = 0.1;
        layout.detail.labels << cell;
    }

    QList<InvoiceLabel>& footer = layout.pageFooter.labels;
    // The footer is 64 mm high. Its last line, at y 59 with a height of 4, ends at 63.
    layout.pageFooter.heightMm = 64;
    footer << label(kLeft, 2, 80, 5, QStringLiteral("KDV Dökümü"), QString(), 8, true);
    footer << atTop(label(kLeft, 7, 80, 20, QString(), QStringLiteral("FATURA KDV TUTARLARI"), 8));
    // FATURA TOP.TUTAR is the running total before the last page and the
    // subtotal without VAT on it: its caption says which.
    const std::pair<const char16_t*, const char*> totals[] = {{u"{ARATOPLAM}", "FATURA TOP.TUTAR"},
                                                              {u"Toplam İndirim ({KDV})", "FATURA TOP.INDIRIM TUTARI"},
                                                              {u"Toplam KDV", "FATURA TOP.KDV TUTARI"},
                                                              {u"GENEL TOPLAM", "FATURA GENEL TOPLAM"}};
    // Four totals rows at y 2, 8.5, 15 and 21.5, with captions at x 115–165 and values at 165–195.
    // Only the last, the grand total, gets size 9 and a bold value.
    for (int i = 0; i < 4; ++i) {
        const bool grand = i == 3;
        const double y = 2 + i * 6.5;
        footer << label(115, y, 50, 6.5, QString::fromUtf16(totals[i].first), QString(), grand ? 9 : 8, true,
                        PageCanvas::AlignLeft, QStringLiteral("LTB"));
        footer << label(165, y, 30, 6.5, QString(), QLatin1String(totals[i].second), grand ? 9 : 8, grand,
                        PageCanvas::AlignRight, QStringLiteral("TRB"));
    }
    footer << atTop(label(kLeft, 30, 18, 10, QStringLiteral("Yalnız:"), QString(), 8.5, true));
    footer << atTop(label(kLeft + 18, 30, 162, 10, QString(), QStringLiteral("FATURA GENEL TOP.YAZI ILE"), 8.5));
    // Two empty framed 70 × 14 mm signature boxes, at x 15–85 and 125–195, each with a caption 1
    // mm inside.
    footer << label(kLeft, 44, 70, 14, QString(), QString(), 8, false, PageCanvas::AlignLeft, QStringLiteral("LTRB"));
    footer << atTop(label(kLeft + 1, 45, 68, 5, QStringLiteral("Teslim Eden"), QString(), 8, true));
    footer << label(125, 44, 70, 14, QString(), QString(), 8, false, PageCanvas::AlignLeft, QStringLiteral("LTRB"));
    footer << atTop(label(126, 45, 68, 5, QStringLiteral("Teslim Alan"), QString(), 8, true));
    // Only the text of the receipt footer up to its first carriage return is used. section()
    // returns the whole text when there is none, so a one-line footer prints in full.
    footer << label(kLeft, 59, kRight - kLeft, 4, company.alt.section(u'\r', 0, 0), QString(), 6.5, false,
                    PageCanvas::AlignCenter);
    return layout;
}

} // namespace

namespace InvoiceLayouts {

// The company block comes from the settings' "baslik" and "fis" sections. For each of the five
// kinds, three files are written in order: the layout in Tsrm/Tsrm, its ".aln" printer file naming
// "fatura.pdf", and the selection file in Tsrm/default naming the layout. The three e-document
// kinds share the plain "FATURA" title and differ only in their note. Returns false at the first
// failed write, leaving the kinds before it already written.
bool write(const ProgramFolder& folder, QString* error)
{
    ReceiptLayoutSettings company;
    SettingsStore(folder).read(company, {QStringLiteral("baslik"), QStringLiteral("fis")});
    struct Kind {
        QString selectionFile, layout, title, note;
    };
    const QString sales = QStringLiteral("FATURA");
    const Kind kinds[] = {
        {InvoiceLayoutFiles::salesSelectionFile(QString()), QStringLiteral("SatisFaturasi"), sales, QString()},
        {InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("1")), QStringLiteral("EFatura"), sales,
         QStringLiteral("e-Belge türü: e-Fatura")},
        {InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("2")), QStringLiteral("EArsiv"), sales,
         QStringLiteral("e-Belge türü: e-Arşiv Fatura")},
        {InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("3")), QStringLiteral("EFaturaYeniCari"), sales,
         QStringLiteral("e-Belge türü: e-Fatura / e-Arşiv (yeni cari)")},
        {InvoiceLayoutFiles::returnSelectionFile(), QStringLiteral("IadeFaturasi"), QStringLiteral("İADE FATURASI"),
         QString()},
    };
    for (const Kind& kind : kinds) {
        const QString layoutPath = folder.tsrmDir() + u'/' + kind.layout;
        // The || chain stops at the first failing write. A failed layout file therefore writes
        // neither its printer file nor its selection file.
        if (!DurableFile::replace(layoutPath, InvoiceLayoutFormat::write(makeLayout(kind.title, kind.note, company)))
            || !DurableFile::replace(layoutPath + QStringLiteral(".aln"),
                                     InvoiceLayoutFiles::printerFileBytes(kind.layout, QStringLiteral("fatura.pdf")))
            || !DurableFile::replace(folder.tsrmDefaultDir() + u'/' + kind.selectionFile,
                                     InvoiceLayoutFiles::selectionFileBytes(kind.layout))) {
            if (error)
                *error = QStringLiteral("Fatura tasarımları yazılamadı: ") + folder.tsrmDir();
            return false;
        }
    }
    return true;
}

} // namespace InvoiceLayouts
