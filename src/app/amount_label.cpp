// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/amount_label.h"

#include <QEvent>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// Lines the text up with the base font, then smaller, a half point at a
// time; true when it fits. `font` ends at the size used.
bool shrinkToFit(QFont& font, const QFont& base, const QString& text, int room)
{
    // The fit always starts again from the base font, so a label or box whose text got shorter
    // grows back to its designed size.
    font = base;
    // The floor is two thirds of the base size: a 12-point base tries 12, 11.5 and so on down to 8
    // points.
    const qreal smallest = base.pointSizeF() * 2 / 3;
    for (qreal size = base.pointSizeF(); size >= smallest; size -= 0.5) {
        font.setPointSizeF(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room)
            return true;
    }
    // Reached only when even the floor is too wide; `font` is left at the floor so the caller can
    // measure the overflow with it.
    font.setPointSizeF(smallest);
    return false;
}

class AmountBoxFitter : public QObject {
public:
    // The box is the parent, so the fitter is deleted with the box. `m_least` keeps the box's
    // minimum width from before fitting, so it can be restored once the text fits again.
    AmountBoxFitter(QLineEdit* box) : QObject(box), m_box(box), m_base(box->font()), m_least(box->minimumWidth())
    {
        connect(box, &QLineEdit::textChanged, this, &AmountBoxFitter::fit);
        box->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        // Returning false lets the resize still reach the box itself.
        return false;
    }

private:
    void fit()
    {
        QFont font;
        const int room = amountRoom(m_box);
        const bool fits = shrinkToFit(font, m_base, m_box->text(), room);
        if (font != m_box->font())
            m_box->setFont(font);
        const int needed = QFontMetrics(font).horizontalAdvance(m_box->text()) - room;
        // Example: the box is 200 wide, the room is 180 and the text at the smallest size is 210
        // wide, so needed is 30 and the minimum width becomes 230.
        m_box->setMinimumWidth(fits ? m_least : m_box->width() + needed);
    }

    QLineEdit* m_box;
    QFont m_base;
    int m_least;
};

} // namespace

int amountRoom(const QWidget* widget)
{
    if (const auto* box = qobject_cast<const QLineEdit*>(widget)) {
        QStyleOptionFrame option;
        option.initFrom(box);
        option.rect = box->rect();
        // The frame width counts only when the box draws a frame; a frameless box gets its whole
        // contents rect.
        option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
        const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
        const QMargins margins = box->textMargins();
        constexpr int kLineEditMargin = 2; // QLineEdit's own space either side of its text
        return contents.width() - margins.left() - margins.right() - 2 * kLineEditMargin;
    }
    if (const auto* label = qobject_cast<const QLabel*>(widget))
        return label->contentsRect().width() - 2 * label->margin();
    // Any other widget gives its whole width.
    return widget->width();
}

AmountLabel::AmountLabel(const QString& text, QWidget* parent)
    : QLabel(text, parent), m_base(font())
{
    setIndent(0); // the text may reach the frame's padding
}

void AmountLabel::setBaseFont(const QFont& font)
{
    m_base = font;
    setFont(font);
    fit();
}

void AmountLabel::setText(const QString& text)
{
    QLabel::setText(text);
    fit();
}

void AmountLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    fit();
}

void AmountLabel::fit()
{
    QFont font;
    const int room = amountRoom(this);
    const bool fits = shrinkToFit(font, m_base, text(), room);
    if (font != this->font())
        setFont(font);
    // Too wide even small: the layout gives the room it needs.
    if (!fits)
        setMinimumWidth(width() + QFontMetrics(font).horizontalAdvance(text()) - room);
}

void fitAmountBox(QLineEdit* box)
{
    // The fitter is parented to the box, so the pointer from `new` need not be kept.
    new AmountBoxFitter(box);
}
