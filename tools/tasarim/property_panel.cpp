// SPDX-License-Identifier: GPL-3.0-or-later
#include "property_panel.h"

#include "tag_catalog.h"
#include "text_fonts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

// There is one letter per frame edge, in checkbox order: left, top, right, bottom. The same index
// names the boxes, reads a label's frame string and builds it back.
const char* const kEdges = "LTRB";

// Hands the text over when the field is left, so one edit is one undo step.
class TextCommit : public QObject {
public:
    // The filter is a child of the text field it watches, so it is deleted together with the
    // field.
    TextCommit(QObject* parent, std::function<void()> commit) : QObject(parent), m_commit(std::move(commit)) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The commit runs on every loss of focus, even when nothing was typed; commitLabel() drops
        // it when the label is unchanged. Returning the base result still lets the field receive
        // its focus event.
        if (event->type() == QEvent::FocusOut)
            m_commit();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_commit;
};

// Setting the buddy makes the caption's & mnemonic move focus to the field it names.
QLabel* caption(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

} // namespace

// The Turkish locale shows a comma as the decimal sign, and each arrow step is one grid step. With
// keyboard tracking off, typing "12,5" emits valueChanged once, on Enter or when the box is left,
// instead of at 1, 12 and 12,5.
QDoubleSpinBox* PropertyPanel::mmBox(double low, double high)
{
    auto* box = new QDoubleSpinBox;
    box->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    box->setRange(low, high);
    box->setDecimals(2);
    box->setSingleStep(LayoutDocument::kGridMm);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

PropertyPanel::PropertyPanel(LayoutDocument* doc, QWidget* parent) : QWidget(parent), m_doc(doc)
{
    setObjectName(QStringLiteral("ozellikler"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 6, 6, 6);

    m_labelGroup = new QGroupBox(QStringLiteral("Etiket"));
    auto* form = new QFormLayout(m_labelGroup);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    m_none = new QLabel(QStringLiteral("Sayfada bir etiket seçin (Tab ile gezinebilirsiniz)."));
    m_none->setWordWrap(true);
    form->addRow(m_none);

    m_section = new QComboBox;
    m_section->setObjectName(QStringLiteral("bolum"));
    m_section->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_section->setMinimumContentsLength(10);
    // The combo index equals the section number. load() selects m_ref.section, and the activated
    // handler passes the chosen index to moveToSection.
    for (int s = 0; s < LayoutDocument::kSectionCount; ++s)
        m_section->addItem(LayoutDocument::sectionName(s));
    form->addRow(caption(QStringLiteral("&Bölüm:"), m_section), m_section);

    m_text = new QPlainTextEdit;
    m_text->setObjectName(QStringLiteral("metin"));
    // With this setting, Tab leaves the field, and so commits the text through the focus filter,
    // instead of inserting a tab character.
    m_text->setTabChangesFocus(true);
    m_text->setFixedHeight(52);
    // The text is handed to the document only when the field loses focus, never on each keystroke.
    m_text->installEventFilter(new TextCommit(m_text, [this] { commitLabel(QStringLiteral("Metin")); }));
    m_text->setToolTip(QStringLiteral("{SAYFA} sayfa numarası olur."));
    form->addRow(caption(QStringLiteral("&Metin:"), m_text), m_text);

    m_tag = new QComboBox;
    m_tag->setObjectName(QStringLiteral("alan"));
    // The tag box is editable but NoInsert, so a typed tag stays as edit text and is never added
    // to the list.
    m_tag->setEditable(true);
    m_tag->setInsertPolicy(QComboBox::NoInsert);
    // Long entries are read in the open list; the closed box stays narrow.
    m_tag->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_tag->setMinimumContentsLength(14);
    // Entry 0 has an empty text and empty data and stands for "no tag"; load() selects it when a
    // label has no tag.
    m_tag->addItem(QStringLiteral(""), QString());
    for (const TagMeaning& t : invoiceTags())
        m_tag->addItem(QStringLiteral("%1 – %2").arg(t.tag, t.meaning), t.tag);
    // The open list is as wide as its longest entry: a tag is never cut in its middle.
    m_tag->view()->setTextElideMode(Qt::ElideRight);
    // The open list's minimum width is its widest entry, plus the view's frame on both sides, plus
    // 24 pixels of margin.
    m_tag->view()->setMinimumWidth(m_tag->view()->sizeHintForColumn(0) + 2 * m_tag->view()->frameWidth() + 24);
    m_tag->setToolTip(QStringLiteral("Faturadan gelen alan; listede olmayan bir etiket yazılabilir, o zaman metin gösterilir."));
    form->addRow(caption(QStringLiteral("&Alan (Tag):"), m_tag), m_tag);
    m_tagMeaning = new QLabel;
    m_tagMeaning->setWordWrap(true);
    m_tagMeaning->setStyleSheet(QStringLiteral("color: #335;"));
    form->addRow(QString(), m_tagMeaning);

    // Text fonts only: a symbol font prints an amount as pictograms.
    m_font = new QComboBox;
    m_font->setObjectName(QStringLiteral("yazitipi"));
    m_font->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_font->setMinimumContentsLength(14);
    m_font->addItems(textFontFamilies());
    form->addRow(caption(QStringLiteral("&Yazı tipi:"), m_font), m_font);

    m_size = new QDoubleSpinBox;
    m_size->setObjectName(QStringLiteral("boyut"));
    m_size->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    m_size->setRange(1, 200);
    m_size->setDecimals(1);
    m_size->setSingleStep(0.5);
    m_size->setSuffix(QStringLiteral(" pt"));
    m_size->setKeyboardTracking(false);
    m_bold = new QCheckBox(QStringLiteral("&Kalın"));
    m_bold->setObjectName(QStringLiteral("kalin"));
    auto* sizeRow = new QHBoxLayout;
    sizeRow->addWidget(m_size);
    sizeRow->addWidget(m_bold);
    form->addRow(caption(QStringLiteral("B&oyut:"), m_size), sizeRow);

    m_align = new QComboBox;
    m_align->setObjectName(QStringLiteral("hizalama"));
    m_align->addItems({QStringLiteral("Sola"), QStringLiteral("Ortaya"), QStringLiteral("Sağa")});
    form->addRow(caption(QStringLiteral("&Hizalama:"), m_align), m_align);

    m_multiLine = new QCheckBox(QStringLiteral("Birden çok satıra &uzar (üstten yazılır)"));
    m_multiLine->setObjectName(QStringLiteral("coksatir"));
    form->addRow(QString(), m_multiLine);

    auto* frameRow = new QHBoxLayout;
    const QString edgeNames[] = {QStringLiteral("Sol"), QStringLiteral("Üst"), QStringLiteral("Sağ"), QStringLiteral("Alt")};
    // Each of the four frame boxes commits as soon as it is toggled.
    for (int i = 0; i < 4; ++i) {
        m_frame[i] = new QCheckBox(edgeNames[i]);
        m_frame[i]->setObjectName(QStringLiteral("cerceve%1").arg(QLatin1Char(kEdges[i])));
        m_frame[i]->setAccessibleName(QStringLiteral("Çerçeve ") + edgeNames[i]);
        frameRow->addWidget(m_frame[i]);
        connect(m_frame[i], &QCheckBox::toggled, this, [this] { commitLabel(QStringLiteral("Çerçeve")); });
    }
    frameRow->addStretch();
    auto* frameCaption = new QLabel(QStringLiteral("Çerçe&ve:"));
    // The mnemonic of the frame caption moves focus to the first box, the left edge.
    frameCaption->setBuddy(m_frame[0]);
    form->addRow(frameCaption, frameRow);
    m_lineWidth = mmBox(0, 10);
    m_lineWidth->setObjectName(QStringLiteral("cizgi"));
    // The line width steps by 0.05 mm instead of by the grid step that mmBox sets.
    m_lineWidth->setSingleStep(0.05);
    form->addRow(caption(QStringLiteral("Çiz&gi kalınlığı:"), m_lineWidth), m_lineWidth);

    m_x = mmBox(0, 2000);
    m_y = mmBox(0, 2000);
    m_width = mmBox(0, 2000);
    m_height = mmBox(0, 2000);
    m_x->setObjectName(QStringLiteral("x"));
    m_y->setObjectName(QStringLiteral("y"));
    m_width->setObjectName(QStringLiteral("genislik"));
    m_height->setObjectName(QStringLiteral("yukseklik"));
    form->addRow(caption(QStringLiteral("&X (soldan):"), m_x), m_x);
    form->addRow(caption(QStringLiteral("&Y (bölüm üstünden):"), m_y), m_y);
    form->addRow(caption(QStringLiteral("&Genişlik:"), m_width), m_width);
    form->addRow(caption(QStringLiteral("Yü&kseklik:"), m_height), m_height);
    outer->addWidget(m_labelGroup);

    auto* pageGroup = new QGroupBox(QStringLiteral("Sayfa ve bölümler"));
    auto* pageForm = new QFormLayout(pageGroup);
    // The page width and height are kept at 10 mm or more; the margins and section heights may be
    // 0.
    m_pageWidth = mmBox(10, 2000);
    m_pageHeight = mmBox(10, 2000);
    m_top = mmBox(0, 2000);
    m_bottom = mmBox(0, 2000);
    m_header = mmBox(0, 2000);
    m_detail = mmBox(0, 2000);
    m_footer = mmBox(0, 2000);
    // Each box is paired with its caption here, and pageNames lists the object names in the same
    // order, which n follows as it counts up.
    const std::pair<QDoubleSpinBox*, const char16_t*> pageRows[] = {
        {m_pageWidth, u"Sayfa genişliği:"}, {m_pageHeight, u"Sayfa yüksekliği:"}, {m_top, u"Üst boşluk:"},
        {m_bottom, u"Alt boşluk:"},         {m_header, u"Sayfa başı yüks.:"},    {m_detail, u"Satır yüksekliği:"},
        {m_footer, u"Sayfa sonu yüks.:"}};
    const char* const pageNames[] = {"sayfagenislik", "sayfayukseklik", "ustbosluk", "altbosluk", "sayfabasi", "satir", "sayfasonu"};
    int n = 0;
    for (const auto& [box, text] : pageRows) {
        box->setObjectName(QLatin1String(pageNames[n++]));
        pageForm->addRow(caption(QString::fromUtf16(text), box), box);
        // A change in any page box commits all seven measures together.
        connect(box, &QDoubleSpinBox::valueChanged, this, &PropertyPanel::commitPage);
    }
    outer->addWidget(pageGroup);
    outer->addStretch();

    // moveToSection returns the label's reference in its new section. m_ref is updated before the
    // signal is emitted, so the panel goes on showing the label that moved.
    connect(m_section, &QComboBox::activated, this, [this](int section) {
        if (m_loading || !m_doc->isValid(m_ref))
            return;
        const LabelRef moved = m_doc->moveToSection(m_ref, section);
        m_ref = moved;
        emit labelMoved(moved);
    });
    connect(m_tag, &QComboBox::activated, this, [this] { commitLabel(QStringLiteral("Alan")); });
    // activated covers a choice from the list and editingFinished covers a typed tag. When both
    // fire for one change, the second commit finds nothing different and does nothing.
    connect(m_tag->lineEdit(), &QLineEdit::editingFinished, this, [this] { commitLabel(QStringLiteral("Alan")); });
    // currentIndexChanged fires for changes made from code in load() as well. The m_loading check
    // in commitLabel() is what stops those changes from being written back.
    connect(m_font, &QComboBox::currentIndexChanged, this, [this] { commitLabel(QStringLiteral("Yazı tipi")); });
    connect(m_size, &QDoubleSpinBox::valueChanged, this, [this] { commitLabel(QStringLiteral("Boyut")); });
    connect(m_bold, &QCheckBox::toggled, this, [this] { commitLabel(QStringLiteral("Kalın")); });
    connect(m_align, &QComboBox::currentIndexChanged, this, [this] { commitLabel(QStringLiteral("Hizalama")); });
    connect(m_multiLine, &QCheckBox::toggled, this, [this] { commitLabel(QStringLiteral("Çok satır")); });
    for (QDoubleSpinBox* box : {m_lineWidth, m_x, m_y, m_width, m_height})
        connect(box, &QDoubleSpinBox::valueChanged, this, [this] { commitLabel(QStringLiteral("Konum ve boyut")); });
    // Every change to the document reloads the panel, including the changes the panel itself
    // commits.
    connect(m_doc, &LayoutDocument::changed, this, &PropertyPanel::load);
    load();
}

void PropertyPanel::showLabel(const QList<LabelRef>& selection)
{
    // Only a single selected label is edited. Any other count sets the reference to {-1, -1},
    // which the panel treats as no label.
    m_ref = selection.size() == 1 ? selection.first() : LabelRef{-1, -1};
    m_none->setText(selection.size() > 1
                        ? QStringLiteral("%1 etiket seçili: oklarla birlikte taşınır, Shift+oklarla boyutlanır.")
                              .arg(selection.size())
                        : QStringLiteral("Sayfada bir etiket seçin (Tab ile gezinebilirsiniz)."));
    load();
}

void PropertyPanel::focusFirstField()
{
    // Focus goes to the text field when a label is shown, and otherwise to the first page field.
    if (m_doc->isValid(m_ref))
        m_text->setFocus(Qt::ShortcutFocusReason);
    else
        m_pageWidth->setFocus(Qt::ShortcutFocusReason);
}

void PropertyPanel::load()
{
    // m_loading stays true for the whole of load(). Signals raised by setValue, setCurrentIndex
    // and setChecked are therefore ignored by both commit methods.
    m_loading = true;
    const bool shown = m_doc->isValid(m_ref);
    m_none->setVisible(!shown);
    // findChildren searches recursively, so every widget in the label group except the hint is
    // enabled or disabled together.
    for (QWidget* w : m_labelGroup->findChildren<QWidget*>()) {
        if (w != m_none)
            w->setEnabled(shown);
    }
    if (shown) {
        const InvoiceLabel& l = m_doc->label(m_ref);
        m_section->setCurrentIndex(m_ref.section);
        // setPlainText clears the field's undo history and moves the cursor, so it is called only
        // when the stored text differs.
        if (m_text->toPlainText() != l.text)
            m_text->setPlainText(l.text);
        // An empty tag selects entry 0 and a listed tag selects its entry by data. A tag missing
        // from the list (findData gives -1) is placed in the edit text instead.
        const int tagIndex = l.tag.isEmpty() ? 0 : m_tag->findData(l.tag);
        if (tagIndex >= 0)
            m_tag->setCurrentIndex(tagIndex);
        else
            m_tag->setEditText(l.tag);
        m_tagMeaning->setText(l.tag.isEmpty() ? QStringLiteral("Metni gösterir.")
                              : tagMeaning(l.tag).isEmpty()
                              ? QStringLiteral("Kasanın doldurmadığı bir etiket: metni gösterir.")
                              : QStringLiteral("Faturadan: ") + tagMeaning(l.tag));
        // A family the list lacks (not installed here, or not a text font)
        // is shown as the layout names it, marked, and kept unless changed.
        int fontIndex = m_font->findText(l.font.family, Qt::MatchFixedString);
        // MatchFixedString compares without regard to case. A family that is still not found is
        // appended with a warning tooltip, so the box can show it and commitLabel() can read it
        // back unchanged. Appended families stay in the list for later labels.
        if (fontIndex < 0) {
            m_font->addItem(l.font.family);
            fontIndex = m_font->count() - 1;
            m_font->setItemData(fontIndex, QStringLiteral("Bu bilgisayarda yazı için kullanılabilir bir yazı tipi değil"),
                                Qt::ToolTipRole);
        }
        m_font->setCurrentIndex(fontIndex);
        m_size->setValue(l.font.pointSize);
        m_bold->setChecked(l.font.bold);
        // The alignment index and the PageCanvas::Align value are cast to each other in both
        // directions, so the list order has to follow the enum.
        m_align->setCurrentIndex(int(l.align));
        // The box is ticked only for VAlignTop; every other vertical alignment shows as unticked.
        m_multiLine->setChecked(l.valign == PageCanvas::VAlignTop);
        for (int i = 0; i < 4; ++i)
            m_frame[i]->setChecked(l.frame.contains(QLatin1Char(kEdges[i])));
        m_lineWidth->setValue(l.lineWidthMm);
        m_x->setValue(l.boxMm.x());
        m_y->setValue(l.boxMm.y());
        m_width->setValue(l.boxMm.width());
        m_height->setValue(l.boxMm.height());
    } else {
        // With no label selected, only the text, tag and meaning are cleared. The other label
        // fields keep their old values but are disabled.
        m_text->clear();
        m_tag->setCurrentIndex(0);
        m_tagMeaning->clear();
    }
    const PageMeasures m = m_doc->pageMeasures();
    m_pageWidth->setValue(m.pageMm.width());
    m_pageHeight->setValue(m.pageMm.height());
    m_top->setValue(m.topMm);
    m_bottom->setValue(m.bottomMm);
    m_header->setValue(m.headerMm);
    m_detail->setValue(m.detailMm);
    m_footer->setValue(m.footerMm);
    m_loading = false;
}

void PropertyPanel::commitLabel(const QString& what)
{
    if (m_loading || !m_doc->isValid(m_ref))
        return;
    // The edit starts from a copy of the stored label, so any field the panel does not show is
    // carried over as it was.
    InvoiceLabel l = m_doc->label(m_ref);
    l.text = m_text->toPlainText();
    const QString shownTag = m_tag->currentText();
    const int index = m_tag->currentIndex();
    // When the current entry's text equals what is shown, the bare tag from its data is used.
    // Otherwise the typed text is used, trimmed.
    l.tag = index >= 0 && m_tag->itemText(index) == shownTag ? m_tag->itemData(index).toString() : shownTag.trimmed();
    // Whatever the list shows after the tag ("FATURA NO – ...") is not part of it.
    const int dash = l.tag.indexOf(QStringLiteral(" – "));
    // For example, typing "X – y" stores just "X".
    if (dash >= 0)
        l.tag = l.tag.left(dash);
    l.font.family = m_font->currentText();
    l.font.pointSize = m_size->value();
    l.font.bold = m_bold->isChecked();
    l.align = PageCanvas::Align(m_align->currentIndex());
    l.valign = m_multiLine->isChecked() ? PageCanvas::VAlignTop : PageCanvas::VAlignMiddle;
    QString frame;
    for (int i = 0; i < 4; ++i) {
        if (m_frame[i]->isChecked())
            frame += QLatin1Char(kEdges[i]);
    }
    // Edges keep the order the file gave them when the set is the same.
    const InvoiceLabel& before = m_doc->label(m_ref);
    // For example, a stored frame of "BL" and boxes ticked for left and bottom give "LB". Both
    // sort to "BL", so "BL" is kept and no change is recorded.
    QString sortedBefore = before.frame;
    std::sort(sortedBefore.begin(), sortedBefore.end());
    QString sortedNow = frame;
    std::sort(sortedNow.begin(), sortedNow.end());
    l.frame = sortedBefore == sortedNow ? before.frame : frame;
    l.lineWidthMm = m_lineWidth->value();
    l.boxMm = QRectF(m_x->value(), m_y->value(), m_width->value(), m_height->value());
    // Fields show rounded values: a field not touched keeps the exact one.
    auto keep = [](double shown, double exact) { return std::abs(shown - exact) < 0.005 ? exact : shown; };
    l.boxMm = QRectF(keep(m_x->value(), before.boxMm.x()), keep(m_y->value(), before.boxMm.y()),
                     keep(m_width->value(), before.boxMm.width()), keep(m_height->value(), before.boxMm.height()));
    l.lineWidthMm = keep(m_lineWidth->value(), before.lineWidthMm);
    l.font.pointSize = keep(m_size->value(), before.font.pointSize);
    // When only the case of the family differs, for example "arial" against "Arial", the stored
    // spelling is kept.
    if (before.font.family.compare(l.font.family, Qt::CaseInsensitive) == 0)
        l.font.family = before.font.family;
    // The label is written only when some field really differs. Focus losses and repeated signals
    // therefore add no empty step, and `what` names the step that is written.
    const bool same = l.text == before.text && l.tag == before.tag && l.font.family == before.font.family
        && l.font.pointSize == before.font.pointSize && l.font.bold == before.font.bold && l.align == before.align
        && l.valign == before.valign && l.frame == before.frame && l.lineWidthMm == before.lineWidthMm
        && l.boxMm == before.boxMm;
    if (!same)
        m_doc->setLabel(m_ref, l, what);
}

void PropertyPanel::commitPage()
{
    // commitPage() is ignored while load() is filling the boxes, just as commitLabel() is.
    if (m_loading)
        return;
    const PageMeasures before = m_doc->pageMeasures();
    auto keep = [](double shown, double exact) { return std::abs(shown - exact) < 0.005 ? exact : shown; };
    // All seven measures are taken from the boxes each time, using the same 0.005 rule, so
    // changing one box writes the whole set.
    PageMeasures m;
    m.pageMm = QSizeF(keep(m_pageWidth->value(), before.pageMm.width()), keep(m_pageHeight->value(), before.pageMm.height()));
    m.topMm = keep(m_top->value(), before.topMm);
    m.bottomMm = keep(m_bottom->value(), before.bottomMm);
    m.headerMm = keep(m_header->value(), before.headerMm);
    m.detailMm = keep(m_detail->value(), before.detailMm);
    m.footerMm = keep(m_footer->value(), before.footerMm);
    m_doc->setPageMeasures(m);
}
