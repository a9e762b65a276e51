// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/takings_chart.h"

#include "shell/numbers.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

TakingsChart::TakingsChart(QWidget* parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Son 14 günün satışları"));
}

void TakingsChart::setDays(const QList<Day>& days)
{
    m_days = days;
    // update only schedules a repaint; paintEvent draws from m_days.
    update();
}

void TakingsChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The background is filled before the empty check, so a chart with no days shows blank.
    p.fillRect(rect(), palette().base());
    if (m_days.isEmpty())
        return;
    const QFontMetrics fm = p.fontMetrics();
    // Two text lines of room above the bars for the amounts and two below for the dates.
    const int top = fm.height() * 2 + 6;
    const int bottom = height() - fm.height() * 2 - 6;
    const int left = 8;
    const int usable = width() - 2 * left;
    double highest = 0;
    for (const Day& d : m_days)
        highest = std::max(highest, d.takings);
    // Integer division: a 376-pixel width gives 360 usable pixels, and 14 days then give 25-pixel
    // slots with 15-pixel bars.
    const int slot = usable / static_cast<int>(m_days.size());
    const int barWidth = std::max(4, slot * 3 / 5);
    const QColor bar = palette().highlight().color();
    p.setPen(palette().mid().color());
    p.drawLine(left, bottom, width() - left, bottom);
    for (int i = 0; i < m_days.size(); ++i) {
        const Day& d = m_days.at(i);
        const int x = left + i * slot + (slot - barWidth) / 2;
        // Heights are scaled to the highest day; when every day is 0 all bars are 0 high, so there
        // is no division by zero.
        const int h = highest > 0 ? static_cast<int>(std::lround((bottom - top) * d.takings / highest)) : 0;
        const bool last = i == m_days.size() - 1;
        // The last day is drawn in full highlight, the others lighter.
        p.fillRect(QRect(x, bottom - h, barWidth, h), last ? bar : bar.lighter(150));
        p.setPen(palette().text().color());
        const QRect below(left + i * slot, bottom + 3, slot, fm.height() * 2);
        // On a narrow chart the day goes above its month, so the labels never run together.
        const QString day = d.date.toString(QStringLiteral("dd.MM"));
        p.drawText(below, Qt::AlignHCenter | Qt::AlignTop,
                   fm.horizontalAdvance(day) + 2 < slot ? day : d.date.toString(QStringLiteral("dd\nMM")));
        if (d.takings > 0) {
            // Whole liras above the bar keep fourteen labels from running into each other.
            const QRect above(left + i * slot - 10, bottom - h - fm.height() - 2, slot + 20, fm.height());
            p.drawText(above, Qt::AlignHCenter | Qt::AlignBottom, Num::money(std::round(d.takings)).chopped(3));
        }
    }
}
