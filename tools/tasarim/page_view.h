// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_records.h"
#include "layout_document.h"
#include "layout_problems.h"

#include <QGraphicsView>

class LabelItem;

// The page drawn to scale in millimetres on a grid, with rulers along its
// top and left edges. Labels are picked, moved and resized with the mouse
// (on the grid) and with the keyboard; every change goes to the document.
class PageView : public QGraphicsView {
    Q_OBJECT
public:
    explicit PageView(LayoutDocument* doc, QWidget* parent = nullptr);
    ~PageView() override;
    // The record whose fields tagged labels show while designing.
    void setSampleRecord(const InvoiceRecord& record);

    // What the till would print wrong, as the page marks it.
    const QList<LayoutProblem>& problems() const { return m_problems; }
    // Why the label's sample text had to be made smaller or shortened; empty when it fits.
    QString fitNote(LabelRef ref) const;
    QList<LabelRef> fittedLabels() const;

    QList<LabelRef> selection() const;
    void setSelection(const QList<LabelRef>& refs);
    // Where the section's top lies on the page, in millimetres.
    static double sectionTop(const InvoiceLayout& layout, int section);

    double zoom() const { return m_zoom; }
    void setZoom(double pixelsPerMm);
    void zoomToWidth();

    // Keyboard commands on the selection (also reachable from the menu).
    void nudge(int dx, int dy, bool resize);
    void walk(bool backwards);

signals:
    void selectionChanged();
    void pointerMoved(const QPointF& pageMm);
    void zoomChanged(double pixelsPerMm);

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void rebuild();
    LabelItem* itemAt(const QPoint& viewPos) const;

    LayoutDocument* m_doc;
    QGraphicsScene* m_scene;
    QList<LabelItem*> m_items;
    InvoiceRecord m_sample;
    QList<LayoutProblem> m_problems;
    double m_zoom = 3;
    bool m_rebuilding = false;
    bool m_fitted = false;
    bool m_followWidth = false;
    // A drag under way: what it does, where it began, and what it would do now.
    enum class Drag { None, Move, Resize } m_drag = Drag::None;
    QPointF m_dragStart;
    QPointF m_dragDelta;
    QList<QRectF> m_dragBoxes; // scene rectangles of the selected labels when it began
};
