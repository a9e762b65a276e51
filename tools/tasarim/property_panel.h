// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout_document.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QPlainTextEdit;

// The selected label's properties and the page's measures. Every change is
// one step in the document's undo stack.
class PropertyPanel : public QWidget {
    Q_OBJECT
public:
    explicit PropertyPanel(LayoutDocument* doc, QWidget* parent = nullptr);

    // The label shown; an invalid ref (or several labels) shows none.
    void showLabel(const QList<LabelRef>& selection);
    LabelRef shownLabel() const { return m_ref; }
    // Puts the focus on the first field of the label, or of the page.
    void focusFirstField();

signals:
    // The label now lives elsewhere (its section changed).
    void labelMoved(LabelRef ref);

private:
    void load();
    void commitLabel(const QString& what);
    void commitPage();
    QDoubleSpinBox* mmBox(double low, double high);

    LayoutDocument* m_doc;
    LabelRef m_ref{-1, -1};
    bool m_loading = false;

    QGroupBox* m_labelGroup;
    QLabel* m_none;
    QComboBox* m_section;
    QPlainTextEdit* m_text;
    QComboBox* m_tag;
    QLabel* m_tagMeaning;
    QComboBox* m_font;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QComboBox* m_align;
    QCheckBox* m_multiLine;
    QCheckBox* m_frame[4];
    QDoubleSpinBox* m_lineWidth;
    QDoubleSpinBox *m_x, *m_y, *m_width, *m_height;

    QDoubleSpinBox *m_pageWidth, *m_pageHeight, *m_top, *m_bottom, *m_header, *m_detail, *m_footer;
};
