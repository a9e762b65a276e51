// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_problems.h"

#include "invoice/invoice_records.h"

#include <QLocale>

#include <algorithm>

namespace {

// Text keeps this much air from the left and right edges of its box.
constexpr double kInsetMm = 0.8;
// Wrapped text is made smaller down to this size before it is shortened.
constexpr double kSmallestPt = 6;
// Measures written by hand or snapped to the grid differ by rounding only.
constexpr double kToleranceMm = 0.01;

QString mm(double value)
{
    return QLocale(QLocale::Turkish).toString(value, 'f', value == static_cast<int>(value) ? 0 : 1) + QStringLiteral(" mm");
}

// Whether the label prints text: a field, or text of its own.
bool printsText(const InvoiceLabel& label)
{
    return invoiceTagField(label.tag).has_value() || !label.text.trimmed().isEmpty();
}

QString labelName(const InvoiceLabel& label)
{
    if (!label.tag.isEmpty())
        return u'«' + label.tag + u'»';
    const QString text = label.text.simplified();
    if (text.isEmpty())
        return QStringLiteral("Çizgi");
    const QString shown = text.size() > 24 ? QString(text.left(23) + QChar(0x2026)) : text;
    return u'"' + shown + u'"';
}

} // namespace

double lineHeightMm(double pointSize)
{
    // A line of the sans-serif fonts the till prints with is about 1.17 em.
    return pointSize * 25.4 / 72 * 1.17;
}

QList<LayoutProblem> findLayoutProblems(const InvoiceLayout& layout)
{
    QList<LayoutProblem> problems;
    const double pageWidth = layout.pageMm.width();
    for (int s = 0; s < LayoutDocument::kSectionCount; ++s) {
        const InvoiceSection& section = LayoutDocument::section(layout, s);
        const QString sectionName = LayoutDocument::sectionName(s);
        for (int i = 0; i < section.labels.size(); ++i) {
            const InvoiceLabel& l = section.labels.at(i);
            const LabelRef ref{s, i};
            const QString name = labelName(l);
            const QRectF& box = l.boxMm;
            auto add = [&](const QString& text) { problems.append({ref, sectionName + u' ' + name + QStringLiteral(": ") + text}); };
            if (box.left() < -kToleranceMm || box.right() > pageWidth + kToleranceMm)
                add(QStringLiteral("sayfanın dışına taşıyor (x %1, genişlik %2; sayfa %3 genişliğinde)")
                        .arg(mm(box.x()), mm(box.width()), mm(pageWidth)));
            if (box.top() < -kToleranceMm || box.bottom() > section.heightMm + kToleranceMm)
                add(QStringLiteral("bölümünün dışına taşıyor (y %1, yükseklik %2; bölüm %3 yüksekliğinde)")
                        .arg(mm(box.y()), mm(box.height()), mm(section.heightMm)));
            if (!printsText(l))
                continue;
            if (box.width() <= 2 * kInsetMm + kToleranceMm)
                add(QStringLiteral("yazısı basılmaz: genişliği %1, en az %2 olmalı").arg(mm(box.width()), mm(2 * kInsetMm + 1)));
            const double smallest = std::min(l.font.pointSize, kSmallestPt);
            const double least = lineHeightMm(smallest);
            if (box.height() + kToleranceMm < least) {
                const QLocale tr(QLocale::Turkish);
                add(QStringLiteral("yazısı için çok alçak: yüksekliği %1, %2 pt yazı için en az %3 mm olmalı")
                        .arg(mm(box.height()), tr.toString(smallest), tr.toString(least, 'f', 1)));
            }
        }
        // Two fields in one place print over each other.
        for (int i = 0; i < section.labels.size(); ++i) {
            const InvoiceLabel& a = section.labels.at(i);
            if (!invoiceTagField(a.tag))
                continue;
            for (int j = i + 1; j < section.labels.size(); ++j) {
                const InvoiceLabel& b = section.labels.at(j);
                if (!invoiceTagField(b.tag))
                    continue;
                const QRectF both = a.boxMm.intersected(b.boxMm);
                if (both.width() > kToleranceMm && both.height() > kToleranceMm)
                    problems.append({{s, j}, sectionName + u' ' + labelName(b) + QStringLiteral(" ") + labelName(a)
                                                 + QStringLiteral(" ile üst üste basılır")});
            }
        }
    }
    return problems;
}
