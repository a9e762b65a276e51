// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_layout.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QUndoStack>

#include <functional>

// A label of the layout by its section (0 page header, 1 detail, 2 page
// footer) and its place in that section's list.
struct LabelRef {
    int section = 0;
    int index = 0;
    bool operator==(const LabelRef&) const = default;
};

// The page and section measures that the page panel edits.
struct PageMeasures {
    QSizeF pageMm;
    double topMm = 0, bottomMm = 0;
    double headerMm = 0, detailMm = 0, footerMm = 0;
    bool operator==(const PageMeasures&) const = default;
};

// The layout being designed: the file it came from, the layout as edited
// and every edit as a step of an undo stack. Saving hands the file to the
// till's own reader first: what it refuses is never written.
class LayoutDocument : public QObject {
    Q_OBJECT
public:
    static constexpr double kGridMm = 0.5;
    static constexpr int kSectionCount = 3;
    static double snap(double mm);
    static QString sectionName(int section);

    explicit LayoutDocument(QObject* parent = nullptr);

    // Reads a layout through the till's reader; on failure the document stays as it was.
    bool open(const QString& path, QString* error);
    // An untitled layout: an A4 page with its three sections and no labels;
    // nothing to save until it is changed.
    void openBlank();
    bool save(QString* error);
    bool saveAs(const QString& path, QString* error);
    // True when the file was changed on the disk (or removed) since this
    // document read or wrote it: another window or program saved over it.
    bool changedOnDisk() const;
    // Where a new label of `size` stands in `section` without covering
    // another: the first free place from the top left; the top left of the
    // section when there is none.
    QRectF freeBox(int section, const QSizeF& size) const;
    // What saving writes: the bytes read when nothing has changed since, else the layout written anew.
    QByteArray bytesToSave() const;
    // The till's verdict on the layout as it stands; false with its reason.
    bool check(QString* error) const;

    const QString& path() const { return m_path; }
    bool isModified() const { return !m_undo.isClean(); }
    const InvoiceLayout& layout() const { return m_layout; }
    QUndoStack* undoStack() { return &m_undo; }

    static const InvoiceSection& section(const InvoiceLayout& layout, int section);
    static InvoiceSection& section(InvoiceLayout& layout, int section);
    int labelCount(int section) const;
    const InvoiceLabel& label(LabelRef ref) const;
    bool isValid(LabelRef ref) const;
    // Every label in drawing order: page header, detail, page footer.
    QList<LabelRef> allLabels() const;
    PageMeasures pageMeasures() const;

    // Each of these is one undo step; refs that no longer name a label are skipped.
    // Moves by `deltaMm`; the new corner is put on the grid and kept on the page's left and top edges.
    void moveLabels(const QList<LabelRef>& refs, const QPointF& deltaMm, bool keyboard = false);
    // Grows or shrinks by `deltaMm`, never below one grid step.
    void resizeLabels(const QList<LabelRef>& refs, const QSizeF& deltaMm, bool keyboard = false);
    void setLabel(LabelRef ref, const InvoiceLabel& label, const QString& what);
    // Adds labels at the end of the section; returns where they are.
    QList<LabelRef> addLabels(int section, const QList<InvoiceLabel>& labels, const QString& what);
    void removeLabels(const QList<LabelRef>& refs);
    // Moves a label into another section, keeping its place on the page where it can.
    LabelRef moveToSection(LabelRef ref, int section);
    void setPageMeasures(const PageMeasures& measures);

    // Labels as the clipboard carries them: a layout of the same format holding them.
    static QByteArray clipboardBytes(const QList<InvoiceLabel>& labels);
    static bool labelsFromClipboard(const QByteArray& bytes, QList<InvoiceLabel>* labels);
    static QString clipboardMimeType();

signals:
    // The layout changed: an edit, an undo or redo, or another file.
    void changed();
    void modifiedChanged(bool modified);
    void pathChanged(const QString& path);

private:
    friend class LayoutEdit;
    void edit(const InvoiceLayout& after, const QString& what, int mergeId = -1);
    // Changes the box of every valid label of `refs` as one edit; nothing when none is valid.
    void editBoxes(const QList<LabelRef>& refs, const QString& what, int mergeId,
                   const std::function<void(QRectF&)>& change);
    void replaceLayout(const InvoiceLayout& layout);

    InvoiceLayout m_layout;
    QByteArray m_savedBytes;
    QString m_path;
    QUndoStack m_undo;
};
