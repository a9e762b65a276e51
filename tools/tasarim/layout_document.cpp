// SPDX-License-Identifier: GPL-3.0-or-later
#include "layout_document.h"

#include "shell/durable_file.h"

#include <QFile>
#include <QUndoCommand>

#include <algorithm>
#include <cmath>

namespace {

// Upper bound in mm for label positions and sizes; it is also the page size of the clipboard
// carrier layout.
constexpr double kLargestMm = 2000;
// Merge ids for arrow-key edits. Mouse edits pass -1, and QUndoStack never merges a command whose
// id is -1.
constexpr int kKeyboardMove = 1;
constexpr int kKeyboardResize = 2;

} // namespace

// One edit: the whole layout before and after it. Layouts are small, and a
// step that puts back what was there cannot forget a field.
class LayoutEdit : public QUndoCommand {
public:
    LayoutEdit(LayoutDocument* doc, InvoiceLayout before, InvoiceLayout after, const QString& what, int mergeId)
        : QUndoCommand(what), m_doc(doc), m_before(std::move(before)), m_after(std::move(after)), m_id(mergeId)
    {
    }
    int id() const override { return m_id; }
    // QUndoStack calls this only for two commands with the same id. The text check keeps a move
    // and a resize apart, and the merged step keeps the first before and the latest after.
    bool mergeWith(const QUndoCommand* other) override
    {
        // Arrow presses in a row on the same labels are one step.
        if (other->id() != m_id || other->text() != text())
            return false;
        m_after = static_cast<const LayoutEdit*>(other)->m_after;
        return true;
    }
    void undo() override { m_doc->replaceLayout(m_before); }
    void redo() override { m_doc->replaceLayout(m_after); }

private:
    LayoutDocument* m_doc;
    InvoiceLayout m_before, m_after;
    int m_id;
};

double LayoutDocument::snap(double mm)
{
    // Rounds to the nearest multiple of kGridMm, with halves rounded away from zero by std::round;
    // for example 2.5 grid steps become 3.
    return std::round(mm / kGridMm) * kGridMm;
}

QString LayoutDocument::sectionName(int section)
{
    // Any number other than 0 or 1 is named the page footer, out-of-range numbers included.
    switch (section) {
    case 0: return QStringLiteral("Sayfa Başı");
    case 1: return QStringLiteral("Satır");
    default: return QStringLiteral("Sayfa Sonu");
    }
}

LayoutDocument::LayoutDocument(QObject* parent) : QObject(parent)
{
    // "Modified" is simply the inverse of the undo stack's clean state.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) { emit modifiedChanged(!clean); });
    openBlank();
}

// An A4 portrait page with default margins and band heights. Path and saved bytes are cleared, so
// changedOnDisk is false and the first save writes the layout fresh.
void LayoutDocument::openBlank()
{
    InvoiceLayout blank;
    blank.pageMm = QSizeF(210, 297);
    blank.topMarginMm = 12;
    blank.bottomMarginMm = 12;
    blank.pageHeader.heightMm = 80;
    blank.detail.heightMm = 6;
    blank.pageFooter.heightMm = 60;
    m_path.clear();
    m_savedBytes.clear();
    // The stack is cleared and marked clean before replaceLayout, so the blank layout is not an
    // undoable step.
    m_undo.clear();
    m_undo.setClean();
    replaceLayout(blank);
    emit pathChanged(m_path);
    emit modifiedChanged(false);
}

// With no path the answer is false. A file that can no longer be opened counts as changed;
// otherwise its bytes are compared with those last opened or saved.
bool LayoutDocument::changedOnDisk() const
{
    if (m_path.isEmpty())
        return false;
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return true;
    return file.readAll() != m_savedBytes;
}

// Rows are scanned top to bottom in grid steps, and columns left to right in 5 mm steps from 15
// mm. The first box overlapping no label by more than a sliver wins, so touching edges are
// allowed. The 1e-9 absorbs floating-point error in the sums.
QRectF LayoutDocument::freeBox(int s, const QSizeF& size) const
{
    constexpr double kLeftMm = 15;
    constexpr double kStepXMm = 5;
    if (s < 0 || s >= kSectionCount)
        return QRectF(QPointF(kLeftMm, 0), size);
    const InvoiceSection& sec = section(m_layout, s);
    for (double y = 0; y + size.height() <= sec.heightMm + 1e-9; y += kGridMm) {
        for (double x = kLeftMm; x + size.width() <= m_layout.pageMm.width() + 1e-9; x += kStepXMm) {
            const QRectF box(QPointF(x, y), size);
            const bool free = std::none_of(sec.labels.begin(), sec.labels.end(), [&box](const InvoiceLabel& l) {
                const QRectF both = box.intersected(l.boxMm);
                return both.width() > 1e-6 && both.height() > 1e-6;
            });
            if (free)
                return box;
        }
    }
    // Used when the section has no free spot or is smaller than the box; an invalid section
    // returns the same box above.
    return QRectF(QPointF(kLeftMm, 0), size);
}

bool LayoutDocument::open(const QString& path, QString* error)
{
    InvoiceLayout layout;
    // The file is parsed first, then read again raw for changedOnDisk and bytesToSave. If the
    // second read fails, the document stays as it was.
    if (!InvoiceLayoutFormat::load(path, &layout, error))
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("Fatura tasarımı okunamadı: %1: %2").arg(path, file.errorString());
        return false;
    }
    m_savedBytes = file.readAll();
    m_path = path;
    m_undo.clear();
    m_undo.setClean();
    replaceLayout(layout);
    emit pathChanged(m_path);
    emit modifiedChanged(false);
    return true;
}

QByteArray LayoutDocument::bytesToSave() const
{
    // While nothing has changed since the open or save, the exact file bytes are returned instead
    // of a rewritten form. Undoing back to the clean state returns them again; a blank document,
    // which has no saved bytes, is always written.
    if (m_undo.isClean() && !m_savedBytes.isEmpty())
        return m_savedBytes;
    return InvoiceLayoutFormat::write(m_layout);
}

bool LayoutDocument::check(QString* error) const
{
    InvoiceLayout read;
    // Checks that the bytes a save would write can be read back by the layout reader.
    return InvoiceLayoutFormat::parse(bytesToSave(), &read, error);
}

bool LayoutDocument::save(QString* error)
{
    return saveAs(m_path, error);
}

bool LayoutDocument::saveAs(const QString& path, QString* error)
{
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("Tasarımın bir dosya adı yok.");
        return false;
    }
    const QByteArray bytes = bytesToSave();
    QString why;
    InvoiceLayout read;
    // Parsing first means a file the reader refuses never reaches disk. The saved bytes and the
    // clean state change only after the replace has succeeded.
    if (!InvoiceLayoutFormat::parse(bytes, &read, &why)) {
        if (error)
            *error = QStringLiteral("Bu tasarımı kasa okuyamaz, kaydedilmedi: ") + why;
        return false;
    }
    if (!DurableFile::replace(path, bytes, &why)) {
        if (error)
            *error = QStringLiteral("Tasarım kaydedilemedi: %1: %2").arg(path, why);
        return false;
    }
    m_savedBytes = bytes;
    const bool renamed = path != m_path;
    m_path = path;
    m_undo.setClean();
    if (renamed)
        emit pathChanged(m_path);
    return true;
}

const InvoiceSection& LayoutDocument::section(const InvoiceLayout& layout, int section)
{
    // Same mapping as sectionName: anything but 0 or 1 is the footer, so callers check the range
    // first.
    return section == 0 ? layout.pageHeader : section == 1 ? layout.detail : layout.pageFooter;
}

InvoiceSection& LayoutDocument::section(InvoiceLayout& layout, int section)
{
    return section == 0 ? layout.pageHeader : section == 1 ? layout.detail : layout.pageFooter;
}

int LayoutDocument::labelCount(int s) const
{
    // An out-of-range section has no labels, which also makes isValid false for it.
    return s < 0 || s >= kSectionCount ? 0 : static_cast<int>(section(m_layout, s).labels.size());
}

bool LayoutDocument::isValid(LabelRef ref) const
{
    return ref.index >= 0 && ref.index < labelCount(ref.section);
}

const InvoiceLabel& LayoutDocument::label(LabelRef ref) const
{
    // Precondition: isValid(ref); at() is not range-checked in release builds.
    return section(m_layout, ref.section).labels.at(ref.index);
}

QList<LabelRef> LayoutDocument::allLabels() const
{
    QList<LabelRef> refs;
    for (int s = 0; s < kSectionCount; ++s) {
        for (int i = 0; i < labelCount(s); ++i)
            refs.append({s, i});
    }
    return refs;
}

PageMeasures LayoutDocument::pageMeasures() const
{
    return {m_layout.pageMm,           m_layout.topMarginMm,    m_layout.bottomMarginMm,
            m_layout.pageHeader.heightMm, m_layout.detail.heightMm, m_layout.pageFooter.heightMm};
}

// Not undoable. Open, openBlank and the undo commands use it, and every change ends here with
// changed().
void LayoutDocument::replaceLayout(const InvoiceLayout& layout)
{
    m_layout = layout;
    emit changed();
}

void LayoutDocument::edit(const InvoiceLayout& after, const QString& what, int mergeId)
{
    // push runs redo at once, which applies after through replaceLayout; a mergeable step may be
    // folded into the previous one.
    m_undo.push(new LayoutEdit(this, m_layout, after, what, mergeId));
}

void LayoutDocument::editBoxes(const QList<LabelRef>& refs, const QString& what, int mergeId,
                               const std::function<void(QRectF&)>& change)
{
    // Invalid refs are skipped, and no step is pushed when none is valid. A change that leaves the
    // boxes as they were still pushes a step.
    InvoiceLayout after = m_layout;
    bool any = false;
    for (const LabelRef& ref : refs) {
        if (!isValid(ref))
            continue;
        change(section(after, ref.section).labels[ref.index].boxMm);
        any = true;
    }
    if (any)
        edit(after, what, mergeId);
}

void LayoutDocument::moveLabels(const QList<LabelRef>& refs, const QPointF& deltaMm, bool keyboard)
{
    editBoxes(refs, QStringLiteral("Taşı"), keyboard ? kKeyboardMove : -1, [&deltaMm](QRectF& box) {
        // The new corner is snapped and clamped to 0..kLargestMm on each axis, so a label dragged
        // past the left edge stops at 0. Size is kept.
        box.moveTo(std::clamp(snap(box.x() + deltaMm.x()), 0.0, kLargestMm),
                   std::clamp(snap(box.y() + deltaMm.y()), 0.0, kLargestMm));
    });
}

void LayoutDocument::resizeLabels(const QList<LabelRef>& refs, const QSizeF& deltaMm, bool keyboard)
{
    editBoxes(refs, QStringLiteral("Boyutlandır"), keyboard ? kKeyboardResize : -1, [&deltaMm](QRectF& box) {
        // Width and height are snapped and kept at least one grid step and at most kLargestMm.
        box.setWidth(std::clamp(snap(box.width() + deltaMm.width()), kGridMm, kLargestMm));
        box.setHeight(std::clamp(snap(box.height() + deltaMm.height()), kGridMm, kLargestMm));
    });
}

void LayoutDocument::setLabel(LabelRef ref, const InvoiceLabel& label, const QString& what)
{
    if (!isValid(ref))
        return;
    InvoiceLayout after = m_layout;
    // The whole label is replaced, not just changed fields.
    section(after, ref.section).labels[ref.index] = label;
    edit(after, what);
}

QList<LabelRef> LayoutDocument::addLabels(int s, const QList<InvoiceLabel>& labels, const QString& what)
{
    QList<LabelRef> refs;
    // A bad section or an empty list gives no refs and no undo step.
    if (s < 0 || s >= kSectionCount || labels.isEmpty())
        return refs;
    InvoiceLayout after = m_layout;
    QList<InvoiceLabel>& list = section(after, s).labels;
    for (const InvoiceLabel& l : labels) {
        // The index is the list size before the append, so the returned refs point at the new
        // labels once the edit is applied.
        refs.append({s, static_cast<int>(list.size())});
        list.append(l);
    }
    edit(after, what);
    return refs;
}

void LayoutDocument::removeLabels(const QList<LabelRef>& refs)
{
    InvoiceLayout after = m_layout;
    // Invalid and repeated refs are dropped first, so each label is removed once.
    QList<LabelRef> sorted;
    for (const LabelRef& ref : refs) {
        if (isValid(ref) && !sorted.contains(ref))
            sorted.append(ref);
    }
    if (sorted.isEmpty())
        return;
    // From the back, so the places of the ones still to go stay right.
    std::sort(sorted.begin(), sorted.end(), [](const LabelRef& a, const LabelRef& b) {
        // Sorted by section, then index, both descending. Example: removing indexes 1 and 3 takes
        // 3 first; taking 1 first would move the old 3 to index 2.
        return a.section != b.section ? a.section > b.section : a.index > b.index;
    });
    for (const LabelRef& ref : sorted)
        section(after, ref.section).labels.removeAt(ref.index);
    edit(after, QStringLiteral("Sil"));
}

LabelRef LayoutDocument::moveToSection(LabelRef ref, int target)
{
    // On a bad ref or target, or the same section, the ref comes back unchanged and no step is
    // pushed.
    if (!isValid(ref) || target < 0 || target >= kSectionCount || target == ref.section)
        return ref;
    InvoiceLayout after = m_layout;
    InvoiceLabel moved = section(after, ref.section).labels.takeAt(ref.index);
    // The label goes to the top of its new section and keeps its x. It is appended last, and
    // labels after it in the old section move down one index.
    moved.boxMm.moveTop(0);
    QList<InvoiceLabel>& list = section(after, target).labels;
    list.append(moved);
    edit(after, QStringLiteral("Bölüm değiştir"));
    return {target, static_cast<int>(list.size()) - 1};
}

void LayoutDocument::setPageMeasures(const PageMeasures& m)
{
    // Equal measures push no undo step.
    if (m == pageMeasures())
        return;
    InvoiceLayout after = m_layout;
    after.pageMm = m.pageMm;
    after.topMarginMm = m.topMm;
    after.bottomMarginMm = m.bottomMm;
    after.pageHeader.heightMm = m.headerMm;
    after.detail.heightMm = m.detailMm;
    after.pageFooter.heightMm = m.footerMm;
    edit(after, QStringLiteral("Sayfa ölçüleri"));
}

QString LayoutDocument::clipboardMimeType()
{
    return QStringLiteral("application/x-kasapro-fatura-etiketleri");
}

QByteArray LayoutDocument::clipboardBytes(const QList<InvoiceLabel>& labels)
{
    // A layout of the file format holding the labels in its page header, so
    // the clipboard is read by the same reader as the files.
    InvoiceLayout carrier;
    // The labels are carried in the header of a layout written in the file format.
    carrier.pageMm = QSizeF(kLargestMm, kLargestMm);
    carrier.detail.heightMm = 1;
    carrier.pageHeader.labels = labels;
    return InvoiceLayoutFormat::write(carrier);
}

bool LayoutDocument::labelsFromClipboard(const QByteArray& bytes, QList<InvoiceLabel>* labels)
{
    InvoiceLayout carrier;
    // Empty bytes, bytes the reader refuses, or a carrier with no header labels give false and
    // leave labels untouched.
    if (bytes.isEmpty() || !InvoiceLayoutFormat::parse(bytes, &carrier, nullptr) || carrier.pageHeader.labels.isEmpty())
        return false;
    *labels = carrier.pageHeader.labels;
    return true;
}
