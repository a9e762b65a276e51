// SPDX-License-Identifier: GPL-3.0-or-later
#include "page_view.h"

#include "invoice/invoice_renderer.h"
#include "layout_problems.h"
#include "printing/printer_page_canvas.h"
#include "tag_catalog.h"

#include <QGraphicsRectItem>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace {

// Width of the ruler strips; used both as the viewport margins and to shift ruler ticks from
// viewport to widget coordinates.
constexpr int kRulerPx = 22;
// Size of the resize handle in screen pixels; divided by the zoom wherever it is needed in
// millimetres, so the handle keeps its size on screen at any zoom.
constexpr double kHandlePx = 8;
constexpr double kMarginMm = 6;
// Text keeps this much air from the left and right edges of its box, as printed.
constexpr double kInsetMm = 0.8;
// One tint per section index: page header, detail, page footer.
const QColor kSectionTints[] = {QColor(232, 241, 252), QColor(236, 248, 236), QColor(252, 243, 230)};

} // namespace

// A label on the page: its box, frame and text as the till will print it
// (made smaller or shortened the same way), with its tag shown where the
// text will come from the invoice. A label the till would print wrong is
// outlined red; one whose sample text had to be fitted, orange.
class LabelItem : public QGraphicsRectItem {
public:
    // The item's rect starts at its own origin with the label's size; its position is the label's
    // box moved down by the section's top, since label boxes are measured from their section.
    LabelItem(const InvoiceLabel& label, LabelRef ref, double sectionTop, const InvoiceRecord& sample,
              const QStringList& problems)
        : m_label(label), m_ref(ref), m_problems(problems)
    {
        // A tagged label shows the sample's field, as the till will; an empty one its tag.
        const std::optional<int> field = invoiceTagField(label.tag);
        m_tagged = field.has_value();
        m_text = invoiceLabelText(label, sample, 1);
        if (m_tagged && m_text.isEmpty())
            m_text = QStringLiteral("«%1»").arg(label.tag);
        // Fitting needs text and a box wider than both insets together; the text is fitted into
        // the box narrowed by the inset on each side, so a 20 mm box leaves 18.4 mm, measured on
        // the printer's resolution so the result matches print.
        if (!m_text.isEmpty() && label.boxMm.width() > 2 * kInsetMm) {
            m_fitted = fitPageText(label.boxMm.adjusted(kInsetMm, 0, -kInsetMm, 0), m_text, label.font,
                                   field && isOneLineInvoiceField(*field), printerResolutionDevice());
            // Empty when the sample text fitted at the label's own size.
            m_fitNote = fitNote(m_fitted, label.font.pointSize);
        }
        setRect(QRectF(QPointF(0, 0), label.boxMm.size()));
        setPos(label.boxMm.x(), label.boxMm.y() + sectionTop);
        setFlag(ItemIsSelectable);
        // The first tooltip line is the label's own text, or its tag and what it means; problems
        // and the fit note follow, one per line.
        QStringList tip{label.tag.isEmpty() ? label.text : label.tag + QStringLiteral(" – ") + tagMeaning(label.tag)};
        tip << m_problems;
        if (!m_fitNote.isEmpty())
            tip << m_fitNote;
        setToolTip(tip.join(u'\n'));
    }

    LabelRef ref() const { return m_ref; }
    const QStringList& problems() const { return m_problems; }
    const QString& fitNote() const { return m_fitNote; }
    // One millimetre of room on each side for pens drawn on the box's edges.
    QRectF boundingRect() const override { return rect().adjusted(-1, -1, 1, 1); }

    // True only for a selected item when the point is within one handle size of the bottom right
    // corner in each direction, an area twice the drawn handle.
    bool onHandle(const QPointF& scenePos, double pxPerMm) const
    {
        const QPointF corner = mapToScene(rect().bottomRight());
        const double reach = kHandlePx / pxPerMm;
        return isSelected() && std::abs(scenePos.x() - corner.x()) <= reach && std::abs(scenePos.y() - corner.y()) <= reach;
    }

    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget* widget) override
    {
        const QRectF box = rect();
        // The view applies one uniform scale, so the horizontal factor is the number of pixels per
        // millimetre.
        const double pxPerMm = painter->worldTransform().m11();
        // The box itself, faint, so empty labels can be found and picked.
        QPen outline(QColor(150, 160, 175), 0, Qt::DotLine);
        painter->setPen(outline);
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(box);
        // Each letter of the frame draws one edge: L left, T top, R right, B bottom; other letters
        // draw nothing. A line is at least 0.1 mm wide so it stays visible.
        for (QChar edge : m_label.frame) {
            QPen pen(Qt::black, std::max(m_label.lineWidthMm, 0.1));
            painter->setPen(pen);
            if (edge == u'L')
                painter->drawLine(box.topLeft(), box.bottomLeft());
            else if (edge == u'T')
                painter->drawLine(box.topLeft(), box.topRight());
            else if (edge == u'R')
                painter->drawLine(box.topRight(), box.bottomRight());
            else if (edge == u'B')
                painter->drawLine(box.bottomLeft(), box.bottomRight());
        }
        if (!m_fitted.text.isEmpty() && pxPerMm > 0) {
            // Fonts keep their point size: draw in device pixels, not in millimetres.
            painter->save();
            // The painter is scaled back to device pixels, and the point size is multiplied by the
            // ratio of the zoom to the screen's own pixels per millimetre, so text has its paper
            // size at this zoom: at 96 dpi that is 3.78 px/mm, and at 7.56 px/mm a 10 pt font is
            // drawn at 20 pt.
            const double dpi = widget ? widget->logicalDpiY() : 96;
            const double scale = pxPerMm / (dpi / 25.4);
            painter->scale(1 / pxPerMm, 1 / pxPerMm);
            QFont f(m_label.font.family);
            f.setPointSizeF(std::max(0.5, m_fitted.pointSize * scale));
            f.setBold(m_label.font.bold);
            // Italic blue marks values that come from the invoice rather than fixed text.
            f.setItalic(m_tagged);
            painter->setFont(f);
            painter->setPen(m_tagged ? QColor(20, 90, 170) : Qt::black);
            // The text area in pixels: the box less the inset on the left and right, its full
            // height.
            const QRectF px(kInsetMm * pxPerMm, 0, (box.width() - 2 * kInsetMm) * pxPerMm, box.height() * pxPerMm);
            // Any alignment other than left or centre draws on the right; vertically it is top or
            // centred.
            const Qt::Alignment h = m_label.align == PageCanvas::AlignLeft ? Qt::AlignLeft
                : m_label.align == PageCanvas::AlignCenter                 ? Qt::AlignHCenter
                                                                           : Qt::AlignRight;
            QTextOption option(h | (m_label.valign == PageCanvas::VAlignTop ? Qt::AlignTop : Qt::AlignVCenter));
            // One-line fields never wrap; other text wraps as the fitting assumed.
            option.setWrapMode(m_fitted.oneLine ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
            // Clipped to the text area, so text that overflows is cut at the box's edge as it is
            // when printed.
            painter->setClipRect(px);
            painter->drawText(px, m_fitted.text, option);
            painter->restore();
        }
        // Problems outline the box in solid red with a faint red fill; a fit note alone gives a
        // dashed orange outline. The pen is 2 screen pixels wide at any zoom.
        if (!m_problems.isEmpty() || !m_fitNote.isEmpty()) {
            const bool problem = !m_problems.isEmpty();
            painter->setPen(QPen(problem ? QColor(210, 0, 0) : QColor(230, 130, 0), 2 / std::max(pxPerMm, 0.01),
                                 problem ? Qt::SolidLine : Qt::DashLine));
            painter->setBrush(problem ? QColor(210, 0, 0, 30) : Qt::NoBrush);
            // At least a little square, so a label of no size still shows where it is.
            const double least = 1.5;
            painter->drawRect(QRectF(box.topLeft(), box.size().expandedTo(QSizeF(least, least))));
        }
        if (isSelected()) {
            painter->setPen(QPen(QColor(0, 120, 215), 0));
            painter->setBrush(QColor(0, 120, 215, 40));
            painter->drawRect(box);
            // Handle side in millimetres that comes to kHandlePx on screen, centred on the bottom
            // right corner.
            const double h = kHandlePx / std::max(pxPerMm, 0.01);
            painter->setBrush(QColor(0, 120, 215));
            painter->drawRect(QRectF(box.bottomRight() - QPointF(h / 2, h / 2), QSizeF(h, h)));
        }
    }

private:
    // The most telling note wins: shortened before overflowing, overflowing before shrunk; empty
    // when the text fitted as it is.
    static QString fitNote(const FittedPageText& fitted, double pointSize)
    {
        const QLocale tr(QLocale::Turkish);
        if (fitted.shortened)
            return QStringLiteral("Örnek yazı sığmadı: %1 pt'ye küçültülüp ortası kısaltıldı").arg(tr.toString(fitted.pointSize));
        if (fitted.overflows)
            return QStringLiteral("Örnek değer %1 pt'de bile sığmadı: kenarından kesilir").arg(tr.toString(fitted.pointSize));
        if (fitted.shrunk)
            return QStringLiteral("Örnek yazı sığmadı: %1 pt yerine %2 pt basılır")
                .arg(tr.toString(pointSize), tr.toString(fitted.pointSize));
        return QString();
    }

    InvoiceLabel m_label;
    LabelRef m_ref;
    QStringList m_problems;
    bool m_tagged = false;
    QString m_text;
    FittedPageText m_fitted;
    QString m_fitNote;
};

PageView::PageView(LayoutDocument* doc, QWidget* parent) : QGraphicsView(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("sayfa"));
    setAccessibleName(QStringLiteral("Sayfa"));
    m_scene = new QGraphicsScene(this);
    setScene(m_scene);
    setRenderHint(QPainter::Antialiasing);
    setRenderHint(QPainter::TextAntialiasing);
    setViewportUpdateMode(FullViewportUpdate);
    // Keeps the scene out from under the rulers, which are painted on these margins.
    setViewportMargins(kRulerPx, kRulerPx, 0, 0);
    setDragMode(RubberBandDrag);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // Ctrl+wheel zooming keeps the point under the pointer in place.
    setTransformationAnchor(AnchorUnderMouse);
    connect(m_doc, &LayoutDocument::changed, this, &PageView::rebuild);
    // Selection changes made while items are rebuilt or reselected are held back, so each such
    // pass sends one selectionChanged at its end.
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        if (!m_rebuilding)
            emit selectionChanged();
    });
    rebuild();
    setZoom(m_zoom);
}

PageView::~PageView()
{
    // The scene goes after this view's members; its last signals find no items.
    m_rebuilding = true;
    m_items.clear();
    m_scene->disconnect(this);
}

void PageView::setSampleRecord(const InvoiceRecord& record)
{
    m_sample = record;
    rebuild();
}

// The header sits under the top margin, the detail directly under the header, and the footer rests
// on the bottom margin: on a 297 mm page with a 10 mm bottom margin and a 20 mm footer, the footer
// starts at 267 mm.
double PageView::sectionTop(const InvoiceLayout& layout, int section)
{
    switch (section) {
    case 0: return layout.topMarginMm;
    case 1: return layout.topMarginMm + layout.pageHeader.heightMm;
    default: return layout.pageMm.height() - layout.bottomMarginMm - layout.pageFooter.heightMm;
    }
}

// Every item is built anew from the layout; the selection is carried over by section and index, so
// the same places stay selected.
void PageView::rebuild()
{
    const QList<LabelRef> selected = selection();
    m_rebuilding = true;
    // The list is emptied before the scene deletes the items it points to.
    m_items.clear();
    m_scene->clear();
    const InvoiceLayout& layout = m_doc->layout();
    // A little room round the page, and on its right for the section names.
    m_scene->setSceneRect(-kMarginMm, -kMarginMm, layout.pageMm.width() + kMarginMm + 30,
                          layout.pageMm.height() + 2 * kMarginMm);
    // Problems reach their label by ref; page problems carry {-1, -1} and match no label.
    m_problems = findLayoutProblems(layout);
    for (const LabelRef& ref : m_doc->allLabels()) {
        QStringList problems;
        for (const LayoutProblem& p : std::as_const(m_problems)) {
            if (p.label == ref)
                problems << p.text;
        }
        auto* item = new LabelItem(m_doc->label(ref), ref, sectionTop(layout, ref.section), m_sample, problems);
        item->setZValue(1);
        m_scene->addItem(item);
        m_items.append(item);
    }
    for (LabelItem* item : std::as_const(m_items))
        item->setSelected(selected.contains(item->ref()));
    m_rebuilding = false;
    // Emitted once for the whole rebuild, whatever the selection.
    emit selectionChanged();
    viewport()->update();
}

QString PageView::fitNote(LabelRef ref) const
{
    for (LabelItem* item : m_items) {
        if (item->ref() == ref)
            return item->fitNote();
    }
    return QString();
}

QList<LabelRef> PageView::fittedLabels() const
{
    QList<LabelRef> refs;
    for (LabelItem* item : m_items) {
        if (!item->fitNote().isEmpty())
            refs.append(item->ref());
    }
    return refs;
}

QList<LabelRef> PageView::selection() const
{
    QList<LabelRef> refs;
    for (LabelItem* item : m_items) {
        if (item->isSelected())
            refs.append(item->ref());
    }
    return refs;
}

void PageView::setSelection(const QList<LabelRef>& refs)
{
    // Item signals are held back while selecting; one selectionChanged follows, and the first
    // selected item in drawing order is scrolled into view with 20 px to spare.
    m_rebuilding = true;
    LabelItem* first = nullptr;
    for (LabelItem* item : std::as_const(m_items)) {
        item->setSelected(refs.contains(item->ref()));
        if (!first && item->isSelected())
            first = item;
    }
    m_rebuilding = false;
    if (first)
        ensureVisible(first, 20, 20);
    emit selectionChanged();
}

void PageView::setZoom(double pixelsPerMm)
{
    m_followWidth = false;
    // Zoom is pixels per millimetre, kept between 0.5 and 20; an explicit zoom stops following the
    // width.
    m_zoom = std::clamp(pixelsPerMm, 0.5, 20.0);
    setTransform(QTransform::fromScale(m_zoom, m_zoom));
    update();
    emit zoomChanged(m_zoom);
}

void PageView::zoomToWidth()
{
    // The page and the section names beside it.
    setZoom((viewport()->width() - 4) / m_scene->sceneRect().width());
    // Set after setZoom, which clears following: the first fit is done and the width is followed
    // until the user zooms.
    m_fitted = true;
    m_followWidth = true;
}

void PageView::resizeEvent(QResizeEvent* event)
{
    QGraphicsView::resizeEvent(event);
    // The page keeps to the width until the user zooms.
    if ((!m_fitted || m_followWidth) && isVisible())
        zoomToWidth();
}

void PageView::drawBackground(QPainter* painter, const QRectF& rect)
{
    painter->fillRect(rect, QColor(128, 134, 142));
    const InvoiceLayout& layout = m_doc->layout();
    const QRectF page(QPointF(0, 0), layout.pageMm);
    // A dark copy offset by 1.2 mm under the page draws its shadow.
    painter->fillRect(page.translated(1.2, 1.2), QColor(70, 74, 80));
    painter->fillRect(page, Qt::white);
    // The sections where the till prints them: the header under the top
    // margin, one detail row under it, the footer above the bottom margin.
    const double heights[] = {layout.pageHeader.heightMm, layout.detail.heightMm, layout.pageFooter.heightMm};
    for (int s = 0; s < 3; ++s)
        painter->fillRect(QRectF(0, sectionTop(layout, s), page.width(), heights[s]), kSectionTints[s]);
    // Between the first detail row and the footer, dashed lines mark where each further row that
    // fits would end; skipped for detail rows under 1 mm, which would give too many lines. With 8
    // mm rows the first line is 8 mm below the first row's end.
    const double rowsTop = sectionTop(layout, 1) + heights[1];
    const double rowsBottom = sectionTop(layout, 2);
    if (rowsBottom > rowsTop) {
        painter->setPen(QPen(QColor(215, 225, 215), 0, Qt::DashLine));
        for (double y = rowsTop + heights[1]; y <= rowsBottom + 1e-9 && heights[1] >= 1; y += heights[1])
            painter->drawLine(QPointF(0, y), QPointF(page.width(), y));
    }
    // The grid: a line every 5 mm, stronger every 10 mm.
    if (m_zoom >= 1.5) {
        for (int mm = 5; mm < page.width(); mm += 5) {
            painter->setPen(QPen(mm % 10 ? QColor(0, 0, 0, 14) : QColor(0, 0, 0, 28), 0));
            painter->drawLine(QPointF(mm, 0), QPointF(mm, page.height()));
        }
        for (int mm = 5; mm < page.height(); mm += 5) {
            painter->setPen(QPen(mm % 10 ? QColor(0, 0, 0, 14) : QColor(0, 0, 0, 28), 0));
            painter->drawLine(QPointF(0, mm), QPointF(page.width(), mm));
        }
    }
    painter->setPen(QPen(QColor(90, 110, 140), 0, Qt::DashLine));
    for (int s = 0; s < 3; ++s) {
        const double top = sectionTop(layout, s);
        painter->drawLine(QPointF(0, top), QPointF(page.width(), top));
        painter->drawLine(QPointF(0, top + heights[s]), QPointF(page.width(), top + heights[s]));
    }
    // Section names beside the page, in screen-sized letters.
    painter->save();
    // Drawn in viewport pixels at each section's top, 1.5 mm right of the page, in the room the
    // scene rect leaves there; the font follows the zoom between 6 and 9 pt.
    painter->resetTransform();
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(std::max(6.0, std::min(9.0, m_zoom * 2.8)));
    painter->setFont(f);
    painter->setPen(Qt::white);
    for (int s = 0; s < 3; ++s) {
        const QPoint at = mapFromScene(QPointF(page.width() + 1.5, sectionTop(layout, s)));
        painter->drawText(QRect(at.x(), at.y(), 200, 40), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          LayoutDocument::sectionName(s) + QStringLiteral("\n%1 mm").arg(QLocale(QLocale::Turkish).toString(heights[s])));
    }
    painter->restore();
}

void PageView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // The rulers lie outside the scene and would not be repainted by scrolling alone.
    update(); // the rulers follow
}

bool PageView::event(QEvent* event)
{
    // Tab walks the labels while the page has the focus.
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) {
            walk(key->key() == Qt::Key_Backtab || (key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    if (event->type() == QEvent::Paint) {
        // The scene is painted first, then the rulers over the margins.
        const bool handled = QGraphicsView::event(event);
        // Rulers along the top and the left, in millimetres from the page's corner.
        QPainter p(this);
        const QRect top(0, 0, width(), kRulerPx), left(0, 0, kRulerPx, height());
        p.fillRect(top, QColor(240, 240, 240));
        p.fillRect(left, QColor(240, 240, 240));
        p.setPen(QColor(120, 120, 120));
        p.drawLine(0, kRulerPx - 1, width(), kRulerPx - 1);
        p.drawLine(kRulerPx - 1, 0, kRulerPx - 1, height());
        QFont f = font();
        f.setPointSizeF(7);
        p.setFont(f);
        // Tick spacing in millimetres by zoom: every millimetre from 4 px/mm, every 5 from 1.5
        // px/mm, else every 10.
        const int step = m_zoom >= 4 ? 1 : m_zoom >= 1.5 ? 5 : 10;
        const QSizeF pageMm = m_doc->layout().pageMm;
        for (int mm = 0; mm <= pageMm.width(); mm += step) {
            // Scene to viewport, then past the ruler margin into widget coordinates; ticks that
            // land on the ruler corner are skipped.
            const int x = mapFromScene(QPointF(mm, 0)).x() + kRulerPx;
            if (x < kRulerPx)
                continue;
            // Ticks are 10 px long every 10 mm, 6 px every 5 mm, 3 px otherwise.
            const int len = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
            p.drawLine(x, kRulerPx - len, x, kRulerPx - 1);
            // Numbers every 10 mm from 2 px/mm, otherwise every 50 mm.
            if (mm % 10 == 0 && (m_zoom >= 2 || mm % 50 == 0))
                p.drawText(x + 2, 9, QString::number(mm));
        }
        for (int mm = 0; mm <= pageMm.height(); mm += step) {
            const int y = mapFromScene(QPointF(0, mm)).y() + kRulerPx;
            if (y < kRulerPx)
                continue;
            const int len = mm % 10 == 0 ? 10 : mm % 5 == 0 ? 6 : 3;
            p.drawLine(kRulerPx - len, y, kRulerPx - 1, y);
            if (mm % 10 == 0 && (m_zoom >= 2 || mm % 50 == 0)) {
                p.save();
                p.translate(9, y + 2);
                p.rotate(90);
                p.drawText(0, 0, QString::number(mm));
                p.restore();
            }
        }
        // The square where the two rulers meet is covered last.
        p.fillRect(0, 0, kRulerPx, kRulerPx, QColor(225, 225, 225));
        return handled;
    }
    return QGraphicsView::event(event);
}

// Arrows move or resize every selected label by one 0.5 mm grid step per press; the selection is
// set again so the first label stays in view.
void PageView::nudge(int dx, int dy, bool resize)
{
    const QList<LabelRef> refs = selection();
    if (refs.isEmpty())
        return;
    const double g = LayoutDocument::kGridMm;
    if (resize)
        m_doc->resizeLabels(refs, QSizeF(dx * g, dy * g), true);
    else
        m_doc->moveLabels(refs, QPointF(dx * g, dy * g), true);
    setSelection(refs);
}

void PageView::walk(bool backwards)
{
    const QList<LabelRef> all = m_doc->allLabels();
    if (all.isEmpty())
        return;
    const QList<LabelRef> now = selection();
    // With nothing selected, or a selection no longer listed, the start is taken as the end the
    // walk leaves from: forward with five labels, 4 becomes (4 + 1) % 5 = 0, the first; backwards,
    // 0 becomes (0 + 4) % 5 = 4, the last. Adding size − 1 steps back without going negative.
    qsizetype at = now.isEmpty() ? -1 : all.indexOf(now.first());
    if (at < 0)
        at = backwards ? 0 : all.size() - 1;
    at = (at + (backwards ? all.size() - 1 : 1)) % all.size();
    setSelection({all.at(at)});
}

void PageView::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    // Arrows move; with Shift they resize. Other keys go to the view.
    switch (event->key()) {
    case Qt::Key_Left: nudge(-1, 0, shift); return;
    case Qt::Key_Right: nudge(1, 0, shift); return;
    case Qt::Key_Up: nudge(0, -1, shift); return;
    case Qt::Key_Down: nudge(0, 1, shift); return;
    default: break;
    }
    QGraphicsView::keyPressEvent(event);
}

LabelItem* PageView::itemAt(const QPoint& viewPos) const
{
    // Items at the point come topmost first, so the topmost label is picked.
    for (QGraphicsItem* item : items(viewPos)) {
        if (auto* label = dynamic_cast<LabelItem*>(item))
            return label;
    }
    return nullptr;
}

void PageView::mousePressEvent(QMouseEvent* event)
{
    setFocus(Qt::MouseFocusReason);
    m_drag = Drag::None;
    if (event->button() == Qt::LeftButton) {
        const QPointF at = mapToScene(event->position().toPoint());
        for (LabelItem* item : std::as_const(m_items)) {
            // A handle of any selected label starts a resize of the whole selection before labels
            // under the pointer are looked at.
            if (item->onHandle(at, m_zoom)) {
                m_drag = Drag::Resize;
                break;
            }
        }
        LabelItem* hit = m_drag == Drag::Resize ? nullptr : itemAt(event->position().toPoint());
        // Without Ctrl a press on a label starts a move; an already selected label keeps the rest
        // of the selection, so all move together. Ctrl presses and presses on the bare page go to
        // the view for toggling and rubber band selection.
        if (hit && !(event->modifiers() & Qt::ControlModifier)) {
            if (!hit->isSelected())
                setSelection({hit->ref()});
            m_drag = Drag::Move;
        }
        if (m_drag != Drag::None) {
            m_dragStart = at;
            m_dragDelta = QPointF();
            m_dragBoxes.clear();
            for (LabelItem* item : std::as_const(m_items)) {
                // Boxes are recorded in item order, the same order mouseMoveEvent reads them back.
                if (item->isSelected())
                    m_dragBoxes.append(QRectF(item->pos(), item->rect().size()));
            }
            return;
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void PageView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF at = mapToScene(event->position().toPoint());
    emit pointerMoved(at);
    if (m_drag == Drag::None) {
        bool onHandle = false;
        for (LabelItem* item : std::as_const(m_items))
            onHandle = onHandle || item->onHandle(at, m_zoom);
        viewport()->setCursor(onHandle ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
        QGraphicsView::mouseMoveEvent(event);
        return;
    }
    // The drag only moves the items on screen, by a grid-snapped delta; the document is not
    // touched until release. A resize never goes below one grid step.
    m_dragDelta = QPointF(LayoutDocument::snap(at.x() - m_dragStart.x()), LayoutDocument::snap(at.y() - m_dragStart.y()));
    int i = 0;
    for (LabelItem* item : std::as_const(m_items)) {
        if (!item->isSelected() || i >= m_dragBoxes.size())
            continue;
        const QRectF box = m_dragBoxes.at(i++);
        if (m_drag == Drag::Move) {
            item->setPos(box.topLeft() + m_dragDelta);
        } else {
            item->setRect(QRectF(0, 0, std::max(LayoutDocument::kGridMm, box.width() + m_dragDelta.x()),
                                 std::max(LayoutDocument::kGridMm, box.height() + m_dragDelta.y())));
        }
    }
}

void PageView::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_drag == Drag::None) {
        QGraphicsView::mouseReleaseEvent(event);
        return;
    }
    const Drag drag = m_drag;
    m_drag = Drag::None;
    const QList<LabelRef> refs = selection();
    // A press without movement adds no undo step.
    if (m_dragDelta.isNull())
        return;
    // The whole drag becomes one undo step; the document's change rebuilds the items from the
    // edited layout, replacing the previewed positions.
    if (drag == Drag::Move)
        m_doc->moveLabels(refs, m_dragDelta);
    else
        m_doc->resizeLabels(refs, QSizeF(m_dragDelta.x(), m_dragDelta.y()));
    setSelection(refs);
}

void PageView::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        // Each Ctrl+wheel notch zooms in or out by 15%, within setZoom's bounds, and stops
        // following the width.
        setZoom(m_zoom * (event->angleDelta().y() > 0 ? 1.15 : 1 / 1.15));
        return;
    }
    QGraphicsView::wheelEvent(event);
}
