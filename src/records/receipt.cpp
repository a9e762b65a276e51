// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/receipt.h"

#include "shell/clock.h"
#include "shell/numbers.h"


namespace {

// The layout with its widths as numbers; a width that is not a number is 0.
struct Layout {
    // A reference into the caller's settings, so a Layout must not outlive them.
    const ReceiptLayoutSettings& s;
    // Only the exact text "1" turns font names on; otherwise setFont gets an empty name and the
    // canvas keeps its family.
    bool fontNames;
    // sol is the left x of every line, b1 the width of the heading block, b2 the width of the
    // other text blocks, and w3 to w6 the name, quantity, rate and amount columns.
    double sol, b1, b2, w3, w4, w5, w6;
    explicit Layout(const ReceiptLayoutSettings& settings)
        : s(settings)
        , fontNames(settings.fnt == QLatin1String("1"))
        , sol(Num::parseOr(settings.sol, 0))
        , b1(Num::parseOr(settings.b1, 0))
        , b2(Num::parseOr(settings.b2, 0))
        , w3(Num::parseOr(settings.b3, 0))
        , w4(Num::parseOr(settings.b4, 0))
        , w5(Num::parseOr(settings.b5, 0))
        , w6(Num::parseOr(settings.b6, 0))
    {
    }
};

void applyStyle(ReceiptCanvas& canvas, const Layout& layout, const QString& styleText)
{
    // Size 10 and not bold stay in effect wherever the style text does not set them.
    FontStyle style{QString(), 10, false};
    applyStyleText(styleText, style);
    canvas.setFont(layout.fontNames ? style.name : QString(), style.size, style.bold);
}

QStringList wrap(ReceiptCanvas& canvas, const QString& text, double width)
{
    // Widths are measured with the canvas's current font, so applyStyle must run before wrapping
    // or the breaks will not match the printed text.
    return wrapText(text, width, [&canvas](const QString& t) { return canvas.textWidthMm(t); });
}

// baslikyaz, firmatexyaz: a wrapped block at the left margin.
void textBlock(ReceiptCanvas& canvas, const Layout& layout, const QString& style, const QString& text, double width)
{
    applyStyle(canvas, layout, style);
    for (const QString& line : wrap(canvas, text, width))
        canvas.printLine(layout.sol, line);
}

// A number text in the amount format; anything else as it is.
QString numberFormat(const QString& text)
{
    // Product names and other text that does not parse pass through unchanged.
    const std::optional<double> v = Num::parse(text);
    return v ? Num::amount(*v) : text;
}

// urunbilgiyaz1: name, "X" quantity, " %" rate and "*" amount on one line.
void productRow(ReceiptCanvas& canvas, const Layout& l, const SaleLine& line)
{
    applyStyle(canvas, l, l.s.urunBilgi);
    canvas.beginRow();
    // Each column is printed at the saved y and y is restored after it, so all four cells share
    // one line; only the last printLine leaves y advanced.
    const double y = canvas.lineY();
    // The name goes through numberFormat too, so a name that parses as a number prints in amount
    // format.
    const QStringList name = wrap(canvas, numberFormat(line[ColName]), l.w3);
    canvas.printLine(l.sol, name.value(0));
    canvas.setLineY(y);
    // Quantity starts 2 mm past the name column: with sol 2 and w3 30, it is at 34, and with w4 8
    // the rate is at 42.
    canvas.printLine(l.sol + l.w3 + 2, QStringLiteral("X") + wrap(canvas, line[ColQuantity], l.w4).value(0));
    canvas.setLineY(y);
    canvas.printLine(l.sol + l.w3 + l.w4 + 2, QStringLiteral(" %") + wrap(canvas, line[ColVat], l.w5).value(0));
    canvas.setLineY(y);
    canvas.printLine(l.sol + l.w3 + l.w4 + l.w6 + 2,
                     QStringLiteral("*") + wrap(canvas, numberFormat(line[ColLineTotal]), l.w6).value(0));
    // Only a second name line is printed, below the row; any further wrapped lines are dropped.
    if (name.size() > 1)
        canvas.printLine(l.sol, name.at(1));
    canvas.endRow();
}

// toplamyaz1: label at the quantity column, "*" value at the amount column.
void totalsBlock(ReceiptCanvas& canvas, const Layout& l, const ReceiptData& d)
{
    canvas.printLine(l.sol, QString());
    // A null label stands for a blank line, giving the three totals, a gap, the cash and change
    // rows, and a closing gap.
    const std::pair<const char*, QString> rows[] = {
        {"ARATOP", d.subtotal}, {"TOPKDV", d.vatTotal}, {"TOPLAM", d.grandTotal}, {nullptr, QString()},
        {"NAKİT", d.handedOver}, {"P.ÜSTÜ", d.change}, {nullptr, QString()},
    };
    for (const auto& [label, value] : rows) {
        if (!label) {
            canvas.printLine(l.sol, QString());
            continue;
        }
        canvas.beginRow();
        const double y = canvas.lineY();
        // The label starts at sol + w3, 2 mm left of where the quantity column's text begins.
        canvas.printLine(l.sol + l.w3, QString::fromUtf8(label));
        canvas.setLineY(y);
        canvas.printLine(l.sol + l.w3 + l.w4 + l.w6 + 2, QStringLiteral("*") + numberFormat(value));
        canvas.endRow();
    }
}

} // namespace

// Each hard-break paragraph adds at least one line, so "a\n\nb" gives three lines, the middle one
// empty.
QStringList wrapText(const QString& text, double widthMm, const std::function<double(const QString&)>& measure)
{
    QStringList lines;
    // Hard line breaks first, then words within the width; a word wider
    // than the width is broken where it no longer fits.
    const QStringList paragraphs = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")).split(u'\n');
    for (const QString& paragraph : paragraphs) {
        QString current;
        qsizetype i = 0;
        while (i < paragraph.size()) {
            qsizetype end = i;
            while (end < paragraph.size() && paragraph.at(end) != u' ')
                ++end;
            while (end < paragraph.size() && paragraph.at(end) == u' ')
                ++end; // trailing spaces stay with their word
            const QString word = paragraph.mid(i, end - i);
            // Trimmed so that the trailing spaces kept on a word do not count against the width.
            // Example: if "ab cd" fits but "ab cd ef" does not, "ab cd" is emitted and "ef "
            // starts the next line.
            if (!current.isEmpty() && measure(QString(current + word).trimmed()) > widthMm) {
                lines.append(current.trimmed());
                current.clear();
            }
            // The last piece of a broken word stays in current, and the following words are added
            // after it on the same line.
            if (current.isEmpty() && measure(word.trimmed()) > widthMm) {
                // A word wider than the line is broken where it no longer fits.
                for (QChar c : word) {
                    if (!current.isEmpty() && measure(current + c) > widthMm) {
                        lines.append(current);
                        current.clear();
                    }
                    current += c;
                }
            } else {
                current += word;
            }
            i = end;
        }
        // The paragraph's final line is appended even when empty, which is how an empty text
        // becomes one empty line.
        lines.append(current.trimmed());
    }
    return lines;
}

QString wrappedLinesText(const QStringList& lines)
{
    // The mark is the literal text <\?\>; ["a","b"] gives <\?\>a<\?\>b<\?\><\?\><*say*>2<*say*>.
    // Lines are cut to 512 characters, but the count is of lines.
    const QString mark = QStringLiteral("<\\?\\>");
    QString out;
    for (const QString& line : lines)
        out += mark + line.left(512);
    return out + mark + mark + QStringLiteral("<*say*>") + QString::number(lines.size()) + QStringLiteral("<*say*>");
}

void printReceipt(ReceiptCanvas& canvas, const ReceiptLayoutSettings& settings, const ReceiptData& d)
{
    const Layout l(settings);
    textBlock(canvas, l, settings.baslikBilgi, settings.baslikText, l.b1);
    textBlock(canvas, l, settings.fisBilgi, settings.ust, l.b2);
    // The date line keeps the fisBilgi font from the block before it. Hour and minute carry no
    // leading zero, so 09:05 prints as 9:5.
    canvas.printLine(l.sol, QStringLiteral("TARİH: ") + Clock::shortDate(d.when.date()) + QStringLiteral("  SAAT: ")
                                + QString::number(d.when.time().hour()) + u':' + QString::number(d.when.time().minute()));
    canvas.printLine(l.sol, QStringLiteral("FIS NO: ") + d.fisno);
    canvas.printLine(l.sol, QString());
    for (const SaleLine& line : d.lines)
        productRow(canvas, l, line);
    totalsBlock(canvas, l, d);
    // The cashier line appears only when a cashier code is set.
    if (!d.cashierCode.isEmpty())
        textBlock(canvas, l, settings.fisBilgi, QStringLiteral("Kasiyer: ") + d.cashierCode + QStringLiteral("  ") + d.cashierName,
                  l.b2);
    textBlock(canvas, l, settings.fisBilgi, settings.alt, l.b2);
    // Closes the document; the canvas's own destructor does the same if this is not reached.
    canvas.endDocument();
}
