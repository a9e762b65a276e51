// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_layout.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace {

// parse accepts only this exact name and version, and write emits both, so a written layout reads
// back.
constexpr char kFormatName[] = "kasapro-fatura";
constexpr int kFormatVersion = 1;
// Checked twice: load checks the file size before reading, and parse checks the byte count.
constexpr qint64 kLargestFile = 4 * 1024 * 1024;
// Per section; parse fails when the "labels" array is longer.
constexpr qsizetype kMostLabels = 2000;
// The upper bound for every label coordinate and size, page dimension and margin.
constexpr double kLargestMm = 2000;
// Below this a detail row would fill no page: the renderer needs rows that take room.
constexpr double kLowestDetailMm = 1;

// The JSON key of each section, in the same order as the section pointer arrays in parse and
// write: header, detail, footer.
const char* const kSectionNames[] = {"PageHeader", "Detail", "PageFooter"};

// Keeps the first failure's message in the caller's error string; every method returns false on
// failure, so calls chained with || stop at the first problem.
class Reader {
public:
    explicit Reader(QString* error) : m_error(error) {}

    bool fail(const QString& text)
    {
        if (m_error)
            *m_error = text;
        return false;
    }

    // A number in [low, high]; an absent key that is not required leaves `out` as it is.
    bool number(const QJsonObject& o, const char* key, double low, double high, double* out, const QString& where,
                bool required = true)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined() && !required)
            return true;
        // Any JSON number passes isDouble; the range is inclusive, so a label "size" of 0 fails
        // against its low bound of 1 while 1 passes.
        if (!v.isDouble() || !std::isfinite(v.toDouble()) || v.toDouble() < low || v.toDouble() > high)
            return fail(QStringLiteral("%1: \"%2\" %3 ile %4 arasında bir sayı olmalı").arg(where, QLatin1String(key))
                            .arg(low).arg(high));
        *out = v.toDouble();
        return true;
    }

    // An absent key succeeds and leaves `out` as it is, so callers set the default first; a
    // present non-string value, null included, fails.
    bool text(const QJsonObject& o, const char* key, QString* out, const QString& where)
    {
        const QJsonValue v = o.value(QLatin1String(key));
        if (v.isUndefined())
            return true;
        if (!v.isString())
            return fail(QStringLiteral("%1: \"%2\" bir metin olmalı").arg(where, QLatin1String(key)));
        *out = v.toString();
        return true;
    }

    bool label(const QJsonValue& value, InvoiceLabel* label, const QString& where)
    {
        if (!value.isObject())
            return fail(where + QStringLiteral(": etiket bir nesne olmalı"));
        const QJsonObject o = value.toObject();
        double x = 0, y = 0, w = 0, h = 0;
        // Position and size are required; a missing one fails with the same message as a value out
        // of range.
        if (!number(o, "x", 0, kLargestMm, &x, where) || !number(o, "y", 0, kLargestMm, &y, where)
            || !number(o, "width", 0, kLargestMm, &w, where) || !number(o, "height", 0, kLargestMm, &h, where))
            return false;
        label->boxMm = QRectF(x, y, w, h);
        // Set before text() reads "font", so a label without "font" keeps this family.
        label->font.family = QStringLiteral("DejaVu Sans");
        if (!text(o, "text", &label->text, where) || !text(o, "tag", &label->tag, where)
            || !text(o, "font", &label->font.family, where)
            || !number(o, "size", 1, 200, &label->font.pointSize, where, false)
            || !number(o, "lineWidth", 0, 10, &label->lineWidthMm, where, false))
            return false;
        const QJsonValue bold = o.value(QLatin1String("bold"));
        if (!bold.isUndefined() && !bold.isBool())
            return fail(where + QStringLiteral(": \"bold\" true ya da false olmalı"));
        // An absent "bold" gives false; a present non-bool value has already failed.
        label->font.bold = bold.toBool(false);
        QString align = QStringLiteral("left");
        if (!text(o, "align", &align, where))
            return false;
        // The match is exact and case-sensitive: "Center" fails.
        if (align == u"left")
            label->align = PageCanvas::AlignLeft;
        else if (align == u"center")
            label->align = PageCanvas::AlignCenter;
        else if (align == u"right")
            label->align = PageCanvas::AlignRight;
        else
            return fail(where + QStringLiteral(": \"align\" left, center ya da right olmalı"));
        QString valign = QStringLiteral("middle");
        if (!text(o, "valign", &valign, where))
            return false;
        if (valign == u"middle")
            label->valign = PageCanvas::VAlignMiddle;
        else if (valign == u"top")
            label->valign = PageCanvas::VAlignTop;
        else
            return fail(where + QStringLiteral(": \"valign\" middle ya da top olmalı"));
        if (!text(o, "frame", &label->frame, where))
            return false;
        // Only the letters are checked: an empty frame draws no edges, and repeated letters or any
        // order pass.
        for (QChar c : std::as_const(label->frame)) {
            if (c != u'L' && c != u'T' && c != u'R' && c != u'B')
                return fail(where + QStringLiteral(": \"frame\" yalnız L, T, R, B harflerinden oluşur"));
        }
        return true;
    }

    bool section(const QJsonObject& root, const char* name, double pageHeight, InvoiceSection* section)
    {
        // The section name doubles as the prefix of its error messages.
        const QString where = QLatin1String(name);
        const QJsonValue v = root.value(where);
        if (!v.isObject())
            return fail(where + QStringLiteral(" bölümü yok"));
        const QJsonObject o = v.toObject();
        // A section can be no taller than the page height read before it; whether the sections fit
        // together is checked in parse.
        if (!number(o, "height", 0, pageHeight, &section->heightMm, where))
            return false;
        const QJsonValue labels = o.value(QLatin1String("labels"));
        // A section without "labels" is valid and keeps an empty list.
        if (labels.isUndefined())
            return true;
        if (!labels.isArray() || labels.toArray().size() > kMostLabels)
            return fail(where + QStringLiteral(": \"labels\" en çok 2000 etiketlik bir liste olmalı"));
        const QJsonArray array = labels.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            InvoiceLabel label;
            // this-> is needed because the local `label` hides the member function; labels are
            // numbered from 1 in messages, as in "Detail etiket 3".
            if (!this->label(array.at(i), &label, where + QStringLiteral(" etiket %1").arg(i + 1)))
                return false;
            section->labels.append(label);
        }
        return true;
    }

private:
    QString* m_error;
};

// Always writes the box, font and size, and other keys only when they differ from what the reader
// assumes when they are absent, so the object reads back to the same label.
QJsonObject labelObject(const InvoiceLabel& label)
{
    QJsonObject o;
    o.insert(QStringLiteral("x"), label.boxMm.x());
    o.insert(QStringLiteral("y"), label.boxMm.y());
    o.insert(QStringLiteral("width"), label.boxMm.width());
    o.insert(QStringLiteral("height"), label.boxMm.height());
    if (!label.text.isEmpty())
        o.insert(QStringLiteral("text"), label.text);
    if (!label.tag.isEmpty())
        o.insert(QStringLiteral("tag"), label.tag);
    o.insert(QStringLiteral("font"), label.font.family);
    o.insert(QStringLiteral("size"), label.font.pointSize);
    if (label.font.bold)
        o.insert(QStringLiteral("bold"), true);
    if (label.align != PageCanvas::AlignLeft)
        o.insert(QStringLiteral("align"),
                 label.align == PageCanvas::AlignCenter ? QStringLiteral("center") : QStringLiteral("right"));
    // Middle, the reader's default, is left out.
    if (label.valign == PageCanvas::VAlignTop)
        o.insert(QStringLiteral("valign"), QStringLiteral("top"));
    // The line width is written only with a frame, so a label without a frame reads back with the
    // default width of 0.2.
    if (!label.frame.isEmpty()) {
        o.insert(QStringLiteral("frame"), label.frame);
        o.insert(QStringLiteral("lineWidth"), label.lineWidthMm);
    }
    return o;
}

} // namespace

namespace InvoiceLayoutFormat {

// Reads everything into a local layout and assigns `*layout` only at the end, so on any failure
// the caller's layout is left untouched.
bool parse(const QByteArray& bytes, InvoiceLayout* layout, QString* error)
{
    Reader reader(error);
    if (bytes.size() > kLargestFile)
        return reader.fail(QStringLiteral("fatura tasarımı 4 MB'tan büyük"));
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &parseError);
    // A valid JSON array or scalar also fails, because the root must be an object.
    if (parseError.error != QJsonParseError::NoError || !doc.isObject())
        return reader.fail(QStringLiteral("fatura tasarımı değil (JSON okunamadı: %1)").arg(parseError.errorString()));
    const QJsonObject root = doc.object();
    // A missing or non-integer "version" reads as -1 and fails like a wrong one.
    if (root.value(QLatin1String("format")).toString() != QLatin1String(kFormatName)
        || root.value(QLatin1String("version")).toInt(-1) != kFormatVersion)
        return reader.fail(QStringLiteral("fatura tasarımı değil (\"format\": \"kasapro-fatura\", \"version\": 1 yok)"));
    InvoiceLayout read;
    // A missing "page" becomes an empty object, so the required width fails with its own message.
    const QJsonObject page = root.value(QLatin1String("page")).toObject();
    double width = 0, height = 0;
    // Width and height must be at least 10 mm; the margins are optional and stay 0.
    if (!reader.number(page, "width", 10, kLargestMm, &width, QStringLiteral("page"))
        || !reader.number(page, "height", 10, kLargestMm, &height, QStringLiteral("page"))
        || !reader.number(page, "top", 0, kLargestMm, &read.topMarginMm, QStringLiteral("page"), false)
        || !reader.number(page, "bottom", 0, kLargestMm, &read.bottomMarginMm, QStringLiteral("page"), false))
        return false;
    read.pageMm = QSizeF(width, height);
    InvoiceSection* sections[] = {&read.pageHeader, &read.detail, &read.pageFooter};
    // Each section's height is bounded by the page height just read; the first failing section
    // ends the parse.
    for (int i = 0; i < 3; ++i) {
        if (!reader.section(root, kSectionNames[i], height, sections[i]))
            return false;
    }
    // The detail may have no labels but must take room, or the renderer could place no rows.
    if (read.detail.heightMm < kLowestDetailMm)
        return reader.fail(QStringLiteral("Detail bölümünün yüksekliği en az 1 mm olmalı"));
    // Everything stacked must fit one page: for a 297 mm page, margins of 10 and sections of 50, 8
    // and 40 sum to 118 and pass, but on a 100 mm page, sections of 60 and 45 fail even though
    // each fits alone.
    if (read.topMarginMm + read.pageHeader.heightMm + read.detail.heightMm + read.pageFooter.heightMm
            + read.bottomMarginMm
        > height)
        return reader.fail(QStringLiteral("sayfaya bir satır bile sığmıyor: kenar boşlukları ve bölümler sayfadan uzun"));
    *layout = read;
    return true;
}

// Every failure reason lands in `why`, so the single message below names the path whatever went
// wrong.
bool load(const QString& path, InvoiceLayout* layout, QString* error)
{
    QFile file(path);
    QString why;
    if (!file.open(QIODevice::ReadOnly)) {
        why = file.errorString();
    } else if (file.size() > kLargestFile) {
        why = QStringLiteral("fatura tasarımı 4 MB'tan büyük");
    } else {
        const QByteArray bytes = file.readAll();
        // A read error is reported before parsing, so a partly read file is not mistaken for bad
        // JSON.
        if (file.error() != QFileDevice::NoError)
            why = file.errorString();
        else if (parse(bytes, layout, &why))
            return true;
    }
    if (error)
        *error = QStringLiteral("Fatura tasarımı okunamadı: %1: %2").arg(path, why);
    return false;
}

// Writes every key parse requires, including an empty "labels" array, so the output passes parse
// as long as the layout keeps parse's limits.
QByteArray write(const InvoiceLayout& layout)
{
    QJsonObject root;
    root.insert(QStringLiteral("format"), QLatin1String(kFormatName));
    root.insert(QStringLiteral("version"), kFormatVersion);
    QJsonObject page;
    page.insert(QStringLiteral("width"), layout.pageMm.width());
    page.insert(QStringLiteral("height"), layout.pageMm.height());
    page.insert(QStringLiteral("top"), layout.topMarginMm);
    page.insert(QStringLiteral("bottom"), layout.bottomMarginMm);
    root.insert(QStringLiteral("page"), page);
    const InvoiceSection* sections[] = {&layout.pageHeader, &layout.detail, &layout.pageFooter};
    for (int i = 0; i < 3; ++i) {
        QJsonObject section;
        section.insert(QStringLiteral("height"), sections[i]->heightMm);
        QJsonArray labels;
        for (const InvoiceLabel& label : sections[i]->labels)
            labels.append(labelObject(label));
        section.insert(QStringLiteral("labels"), labels);
        root.insert(QLatin1String(kSectionNames[i]), section);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

} // namespace InvoiceLayoutFormat
