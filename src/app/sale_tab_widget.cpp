// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_tab_widget.h"

#include "shell/line_edit_helpers.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Starting text of every amount label and box, written with the comma decimal that the
// DigitsAndComma key filter lets through.
const QString kZero = QStringLiteral("0,00");

// Suffix of a field's name on sale 1, 2 and 3 ("nkit1", "nkit11", "nkit13").
QString named(const char* base, int index)
{
    // Indexed by the page index, so `index` must be 0, 1 or 2. For example, named("nkit", 1) gives
    // "nkit11" and named("nkit", 2) gives "nkit13".
    static const char* suffix[] = {"1", "11", "13"};
    return QString::fromLatin1(base) + QString::fromLatin1(suffix[index]);
}

// Customer field names: "ckod" on sale 1, "ckod2" on sale 2.
QString customerName(const char* base, int index)
{
    // Only page 1 gets the "2" suffix; pages 0 and 2 both get the bare base. This is only called
    // while building the customer frame, which the reduced page never builds.
    return QString::fromLatin1(base) + (index == 1 ? QStringLiteral("2") : QString());
}

// Read-only amount field. It starts at kZero and is boxed and right-aligned, so it lines up with
// the editable amount boxes.
AmountLabel* valueLabel(QWidget* parent, const QString& name)
{
    auto* l = new AmountLabel(kZero, parent);
    l->setObjectName(name);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80); // a large amount shrinks its type to fit
    l->setStyleSheet(QStringLiteral("QLabel{background:white; border:1px solid #9aa7b4; padding:2px 6px;}"));
    return l;
}

// Editable amount box. It starts at kZero, and the key filter keeps typing to digits and the comma
// that kZero itself uses.
QLineEdit* amountBox(QWidget* parent, const QString& name)
{
    auto* e = new QLineEdit(kZero, parent);
    e->setObjectName(name);
    e->setAlignment(Qt::AlignRight);
    e->setMinimumWidth(80);
    attachKeyFilter(e, KeyFilter::DigitsAndComma);
    fitAmountBox(e);
    return e;
}

} // namespace

// `index` selects the list kind (kinds[index]) and the suffixes of every object name. Index 2 is
// the reduced page: its list gets no sale signals and no row presses, and it gets no customer
// frame and no buttons.
SaleTabWidget::SaleTabWidget(int index, Sale* sale, QWidget* parent)
    : QWidget(parent), m_index(index), m_sale(sale)
{
    Fields& w = m_f;
    auto* layout = new QVBoxLayout(this);
    // Tight margins: on a 1280x800 screen the list shows a dozen lines.
    layout->setContentsMargins(4, 4, 4, 2);
    layout->setSpacing(4);

    auto* linesFrame = new QGroupBox(index == 2 ? QStringLiteral("FATURA KALEMLERİ") : QStringLiteral("Fatura Kalemleri"), this);
    auto* linesLayout = new QVBoxLayout(linesFrame);
    linesLayout->setContentsMargins(4, 2, 4, 4);
    static const SaleList kinds[] = {SaleList::First, SaleList::Second, SaleList::Reduced};
    w.list = new SaleListView(kinds[index], sale, linesFrame);
    w.list->setObjectName(named("l", index));
    w.list->setAccessibleName(QStringLiteral("Satış kalemleri"));
    if (isFull()) {
        // The list repaints its highlighted row when the sale moves its selection, including moves
        // that do not come from a click.
        connect(sale, &Sale::selectionMoved, w.list, &SaleListView::paintSelection);
        // Every change to the sale rewrites all the page's fields through showSale.
        connect(sale, &Sale::changed, this, &SaleTabWidget::showSale);
        // The sale's selection is moved before rowPressed is emitted, so anything connected to
        // rowPressed already sees the new selected row.
        connect(w.list, &QTableView::pressed, this, [this](const QModelIndex& i) {
            m_sale->setSelected(i.row());
            emit rowPressed();
        });
    }
    linesLayout->addWidget(w.list);
    // Stretch 1 gives the lines frame all extra height; the bottom row keeps its natural height.
    layout->addWidget(linesFrame, 1);

    auto* bottom = new QHBoxLayout;
    bottom->setSpacing(4);
    m_totalsFrame = buildTotalsFrame();
    // The totals frame takes stretch 0 and the customer frame takes 1, so extra width goes to the
    // customer fields.
    bottom->addWidget(m_totalsFrame, 0);
    if (isFull()) {
        bottom->addWidget(buildCustomerFrame(), 1);
        bottom->addWidget(buildButtons(), 0);
    } else {
        // On the reduced page, the stretch keeps the lone totals frame at the left instead of
        // spreading it across the page.
        bottom->addStretch(1);
    }
    layout->addLayout(bottom);
}

// Lays out label/field pairs in columns 0–1 and 2–3. Full page rows: 0 subtotal|VAT, 1
// discount|balance, 2 grand total across columns 1–3, 3 cash|card, 4 handed over|change, 5
// customer code|title. The reduced page has cash|change on row 3 and the customer on row 4. The
// frame has no parent until the constructor adds it to a layout.
QWidget* SaleTabWidget::buildTotalsFrame()
{
    const int index = m_index;
    Fields& w = m_f;
    auto* frame = new QGroupBox(index == 2 ? QStringLiteral("SATIŞ BİLGİLERİ") : QStringLiteral("Fiyat Bilgileri"));
    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(6);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(6, 4, 6, 4);

    w.subtotal = valueLabel(frame, named("sttop", index));
    w.vatTotal = valueLabel(frame, named("kdvtop", index));
    w.discountTotal = valueLabel(frame, named("indtop", index));
    // Built by hand rather than through valueLabel because it needs its own size, colours and
    // font.
    w.grandTotal = new AmountLabel(kZero, frame);
    w.grandTotal->setObjectName(named("gentop", index));
    w.grandTotal->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    w.grandTotal->setMinimumSize(220, 52);
    w.grandTotal->setStyleSheet(QStringLiteral("QLabel{background:#0b1f14; color:#3dff7a; border-radius:6px; padding:4px 12px;}"));
    QFont gf = w.grandTotal->font();
    gf.setPointSize(28);
    gf.setBold(true);
    // The 28-point bold font is passed through AmountLabel's setBaseFont rather than plain
    // setFont.
    w.grandTotal->setBaseFont(gf);
    w.cash = amountBox(frame, named("nkit", index));
    w.change = valueLabel(frame, named("prust", index));

    // Indexed by the page index; each page shows its own caption text.
    static const char* genCaption[] = {"GENEL TOPLAM", "GENEL TOPLAM:", "GEN. TOPLAM:"};
    auto* genLabel = new QLabel(QString::fromUtf8(genCaption[index]), frame);
    QFont lf = genLabel->font();
    lf.setBold(true);
    genLabel->setFont(lf);
    genLabel->setBuddy(w.grandTotal);
    // The accessible name stays the same on every page, whatever caption the page shows.
    w.grandTotal->setAccessibleName(QStringLiteral("GENEL TOPLAM"));

    int row = 0;
    // `row` is captured by reference, so each pair lands on whatever row the builder is on at that
    // moment. This is what lets the balance be placed on an earlier row below.
    auto pair = [&](const char* caption, QWidget* field, int col) {
        auto* label = new QLabel(QString::fromUtf8(caption), frame);
        label->setBuddy(field);
        grid->addWidget(label, row, col);
        grid->addWidget(field, row, col + 1);
    };
    pair("TOPLAM:", w.subtotal, 0);
    pair("KDV TOP:", w.vatTotal, 2);
    ++row;
    pair("İND. TOPLAMI:", w.discountTotal, 0);
    // Remembered so the balance can later go into the free right-hand pair of the discount row.
    const int discountRow = row;
    ++row;
    grid->addWidget(genLabel, row, 0);
    grid->addWidget(w.grandTotal, row, 1, 1, 3);
    ++row;
    pair("NAKİT:", w.cash, 0);
    // Full pages only: card, cash handed over and balance, with the three payment boxes writing
    // into the sale.
    if (index < 2) {
        w.card = amountBox(frame, named("krd", index));
        pair("KREDİ KARTI:", w.card, 2);
        ++row;
        w.handedOver = amountBox(frame, named("para", index));
        pair("NAKİT ÖDEME:", w.handedOver, 0);
        pair("P. ÜSTÜ:", w.change, 2);
        // The balance beside the discount: one row less under the list.
        const int paymentRow = row;
        // Rewinds to the discount row so pair() puts the balance in columns 2–3 there. Restoring
        // paymentRow afterwards makes the following ++row continue under the payment row, not
        // under the discount row.
        row = discountRow;
        w.balance = valueLabel(frame, named("bky", index));
        pair("BAKİYE:", w.balance, 2);
        row = paymentRow;
        Sale* s = m_sale;
        // Each box forwards every text change to the sale's matching payment box. Because the sale
        // is the connection's context, the forwarding stops if the sale is destroyed.
        const std::pair<QLineEdit*, Sale::PaymentBox> boxes[] = {{w.cash, Sale::PaymentBox::Cash},
                                                                    {w.card, Sale::PaymentBox::Card},
                                                                    {w.handedOver, Sale::PaymentBox::HandedOver}};
        for (const auto& [edit, box] : boxes)
            connect(edit, &QLineEdit::textChanged, s, [s, box](const QString& t) { s->setPaymentText(box, t); });
    } else {
        // The reduced page has no card, handed-over or balance boxes, so the change sits beside
        // the cash.
        pair("P. ÜSTÜ:", w.change, 2);
        // The reduced page's change is worked out here from the two texts, without going through a
        // Sale. `w` is the page's own m_f, which lives as long as `this`, the connection's
        // context.
        connect(w.cash, &QLineEdit::textChanged, this,
                [&w](const QString& cash) { w.change->setText(reducedSaleChange(cash, w.grandTotal->text())); });
    }
    ++row;
    w.customerCode = new QLabel(frame);
    // These names follow their own scheme (cr1/cr11/cr13 and cr2/cr21/cr23) rather than named().
    w.customerCode->setObjectName(index == 1 ? QStringLiteral("cr11") : index == 2 ? QStringLiteral("cr13") : QStringLiteral("cr1"));
    w.customerTitle = new QLabel(frame);
    w.customerTitle->setObjectName(index == 1 ? QStringLiteral("cr21") : index == 2 ? QStringLiteral("cr23") : QStringLiteral("cr2"));
    pair("CARİ KOD:", w.customerCode, 0);
    pair("CARİ ÜNVANI:", w.customerTitle, 2);
    return frame;
}

// Only full pages build this. The eight boxes fill a two-pair-wide grid, rows 0–3; the check box
// takes row 4, and the markers and "Cari İptal" take row 5.
QWidget* SaleTabWidget::buildCustomerFrame()
{
    const int index = m_index;
    Fields& w = m_f;
    auto* frame = new QGroupBox(QStringLiteral("Cari Bilgileri [Ctrl+U]"));
    auto* grid = new QGridLayout(frame);
    grid->setVerticalSpacing(3);
    grid->setContentsMargins(6, 4, 6, 4);
    auto field = [&](const char* base) {
        auto* e = new QLineEdit(frame);
        e->setObjectName(customerName(base, index));
        e->setMinimumWidth(36); // the frame gives way first on a narrow screen
        return e;
    };
    w.ckod = field("ckod");
    // Not typed into; showSale fills it. Its textChanged still forwards to the sale like the other
    // boxes.
    w.ckod->setReadOnly(true);
    w.unvn = field("unvn");
    w.yet = field("yet");
    w.tel = field("tel");
    w.vno = field("vno");
    w.vd = field("vd");
    w.shr = field("shr");
    w.adr = field("adr");
    // This order sets each caption's place. Entry r goes to row r/2 and column (r%2)*2; for
    // example, r=5 ("V.Dairesi") lands on row 2, columns 2–3.
    const std::pair<const char*, QLineEdit*> rows[] = {
        {"Kodu", w.ckod}, {"Ünvanı", w.unvn}, {"Yetkili", w.yet}, {"Telefon", w.tel},
        {"Vergi/Tc No", w.vno}, {"V.Dairesi", w.vd}, {"Şehir", w.shr}, {"Adres", w.adr},
    };
    int r = 0;
    for (const auto& [caption, edit] : rows) {
        auto* label = new QLabel(QString::fromUtf8(caption), frame);
        label->setBuddy(edit);
        // The box keeps its caption as its accessible name and tooltip, so it is still named when
        // resizeEvent hides the caption on a narrow page.
        edit->setAccessibleName(label->text());
        edit->setToolTip(label->text());
        // Collected so resizeEvent can hide these captions and show them as placeholders instead.
        m_customerCaptions.append(label);
        grid->addWidget(label, r / 2, (r % 2) * 2);
        grid->addWidget(edit, r / 2, (r % 2) * 2 + 1);
        ++r;
    }
    Sale* s = m_sale;
    // Pointer-to-member pairs tell setCustomerText which SaleCustomer field each box writes.
    const std::pair<QLineEdit*, QString SaleCustomer::*> bind[] = {
        {w.ckod, &SaleCustomer::ckod}, {w.unvn, &SaleCustomer::unvn}, {w.yet, &SaleCustomer::yet},
        {w.tel, &SaleCustomer::tel}, {w.vno, &SaleCustomer::vno}, {w.vd, &SaleCustomer::vd},
        {w.shr, &SaleCustomer::shr}, {w.adr, &SaleCustomer::adr},
    };
    // Any text change, whether typed or set by showSale, writes straight back into the sale's
    // customer.
    for (const auto& [edit, member] : bind)
        connect(edit, &QLineEdit::textChanged, s, [s, member](const QString& t) { s->setCustomerText(member, t); });

    w.check = new QCheckBox(QStringLiteral("E-Fatura/Arşiv Yeni Cari [Ctrl+E]"), frame);
    w.check->setObjectName(index == 1 ? QStringLiteral("Check2") : QStringLiteral("Check1"));
    w.check->setFocusPolicy(Qt::TabFocus); // reached by Tab, never taken by a click
    // clicked carries the new ticked state out as newEdocClicked's argument.
    connect(w.check, &QCheckBox::clicked, this, &SaleTabWidget::newEdocClicked);
    // Builds a coloured badge that starts hidden; showMarkers decides which badge is shown.
    auto marker = [frame](const QString& name, const QString& text, const char* colour) {
        auto* l = new QLabel(text, frame);
        l->setObjectName(name);
        l->setStyleSheet(QStringLiteral("QLabel{color:white; font-weight:bold; border-radius:4px; padding:2px 8px; background:")
                         + QString::fromLatin1(colour) + u';' + u'}');
        l->hide();
        return l;
    };
    w.efatpic = marker(customerName("efatpic", index), QStringLiteral("E-FATURA"), "#1565c0");
    w.earpic = marker(customerName("earpic", index), QStringLiteral("E-ARŞİV"), "#6a1b9a");
    auto* cancel = new QPushButton(QStringLiteral("Cari İptal [Ctrl+I]"), frame);
    cancel->setObjectName(customerName("cariiptal", index));
    cancel->setFocusPolicy(Qt::TabFocus);
    w.clearCustomer = cancel;
    // The page only reports the request; it does not empty the boxes itself.
    connect(cancel, &QPushButton::clicked, this, &SaleTabWidget::customerCleared);
    // The markers share the row of "Cari İptal" and ask for no width of their
    // own: choosing a customer never widens the window past its screen.
    auto* markers = new QHBoxLayout;
    markers->addWidget(w.efatpic);
    markers->addWidget(w.earpic);
    markers->addStretch(1);
    for (QLabel* marker : {w.efatpic, w.earpic})
        marker->setMinimumWidth(1); // its text's width when there is room, never more
    // The check box spans all four columns of row 4. The marker row takes columns 0–1 and the
    // button sits right-aligned in columns 2–3.
    grid->addWidget(w.check, 4, 0, 1, 4);
    grid->addLayout(markers, 5, 0, 1, 2);
    grid->addWidget(cancel, 5, 2, 1, 2, Qt::AlignRight);
    // Only the field columns 1 and 3 stretch, so the captions keep their own width.
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return frame;
}

// Acts only when the width crosses the threshold in either direction. m_narrow starts false, so
// nothing changes until the page first becomes narrower than 1150.
void SaleTabWidget::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Below this width (a 1024-wide screen) the captions would leave each
    // customer field a few letters wide.
    const bool narrow = width() < 1150;
    if (narrow == m_narrow)
        return;
    m_narrow = narrow;
    // The totals keep to their least width there; the rest goes to the customer.
    m_totalsFrame->setMaximumWidth(narrow ? m_totalsFrame->minimumSizeHint().width() : QWIDGETSIZE_MAX);
    // Captions hide on a narrow page and reappear as placeholder text, which only shows while a
    // box is empty. The reduced page has no captions, so only its totals frame is capped.
    for (QLabel* caption : std::as_const(m_customerCaptions)) {
        caption->setVisible(!narrow);
        if (auto* edit = qobject_cast<QLineEdit*>(caption->buddy()))
            edit->setPlaceholderText(narrow ? caption->text() : QString());
    }
}

// Buttons fill two columns in salesButtons() order. On page 1 the Administrator entry is skipped,
// and because n counts only placed buttons, no gap is left.
QWidget* SaleTabWidget::buildButtons()
{
    const int index = m_index;
    auto* box = new QWidget;
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(0, 6, 0, 0);
    grid->setSpacing(3);
    int n = 0;
    for (const SalesButton& entry : salesButtons()) {
        if (index == 1 && entry.command == SalesCommand::Administrator)
            continue;
        auto* b = new QPushButton(QString::fromUtf8(entry.caption), box);
        b->setAccessibleName(b->text().simplified()); // the caption's padding is for the eye only
        // The name gets the one-based page number; for example, an entry named "x" becomes "x2" on
        // page 1.
        b->setObjectName(QString::fromLatin1(entry.name) + QString::number(index + 1));
        // A click never takes the focus away from the field being typed in.
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(28);
        const SalesCommand command = entry.command;
        // The command is captured by value for each button, so each button emits its own entry's
        // command.
        connect(b, &QPushButton::clicked, this, [this, command] { emit commandClicked(command); });
        // Only the receipt-save button gets the green highlight.
        if (entry.command == SalesCommand::ReceiptSave)
            b->setStyleSheet(QStringLiteral("QPushButton{font-weight:bold; background:#2e7d32; color:white;}"
                                            "QPushButton:hover{background:#388e3c;}"));
        grid->addWidget(b, n / 2, n % 2);
        ++n;
    }
    return box;
}

// Does nothing on the reduced page, whose customer, card and balance fields were never built.
// Markers and payment are refreshed last.
void SaleTabWidget::showSale()
{
    if (!isFull())
        return;
    const Sale* s = m_sale;
    Fields& w = m_f;
    w.subtotal->setText(s->texts().subtotal);
    w.vatTotal->setText(s->texts().vatTotal);
    w.discountTotal->setText(s->texts().discountTotal);
    w.grandTotal->setText(s->texts().grandTotal);
    w.customerCode->setText(s->texts().customerCode);
    w.customerTitle->setText(s->texts().customerTitle);
    // A copy, since setting one field writes back into the sale.
    const SaleCustomer c = s->customer();
    const std::pair<QLineEdit*, QString> shown[] = {{w.ckod, c.ckod}, {w.unvn, c.unvn}, {w.yet, c.yet},
                                                    {w.tel, c.tel},   {w.vno, c.vno},   {w.vd, c.vd},
                                                    {w.shr, c.shr},   {w.adr, c.adr}};
    for (const auto& [edit, text] : shown) {
        edit->setText(text);
        // The start of a long title or address is what tells it apart.
        if (!edit->hasFocus())
            edit->setCursorPosition(0);
    }
    showMarkers();
    showPayment();
}

// Also rewrites the grand total, so a payment-only refresh keeps it in step with the boxes.
void SaleTabWidget::showPayment()
{
    if (!isFull())
        return;
    const Sale* s = m_sale;
    Fields& w = m_f;
    // Copies, since setting one box writes back into the sale.
    const QString cash = s->texts().cash, card = s->texts().card, handedOver = s->texts().handedOver;
    w.grandTotal->setText(s->texts().grandTotal);
    w.cash->setText(cash);
    w.card->setText(card);
    w.handedOver->setText(handedOver);
    w.change->setText(s->texts().change);
    w.balance->setText(s->texts().balance);
    // An amount that asked for more room gets it, on a narrow page too.
    if (m_narrow)
        m_totalsFrame->setMaximumWidth(m_totalsFrame->minimumSizeHint().width());
}

// Tag "1" or "3" shows the E-FATURA badge and "2" shows E-ARŞİV. Any other tag, including an empty
// one, hides both.
void SaleTabWidget::showMarkers()
{
    if (!isFull())
        return;
    const QString tag = m_sale->customer().tag;
    m_f.efatpic->setVisible(tag == QLatin1String("1") || tag == QLatin1String("3"));
    m_f.earpic->setVisible(tag == QLatin1String("2"));
}

// Starts at unvn; the read-only code box is left out of the Tab walk.
QList<QWidget*> SaleTabWidget::tabRing() const
{
    if (!isFull())
        return {};
    return {m_f.unvn, m_f.yet, m_f.tel, m_f.vno, m_f.vd, m_f.shr, m_f.adr, m_f.check, m_f.clearCustomer};
}

// Only the seven editable customer boxes, wrapping round: Enter in adr goes back to unvn. Any
// other object, including the check box and the cancel button, gives nullptr.
QLineEdit* SaleTabWidget::nextCustomerField(const QObject* field) const
{
    if (!isFull())
        return nullptr;
    QLineEdit* const ring[] = {m_f.unvn, m_f.yet, m_f.tel, m_f.vno, m_f.vd, m_f.shr, m_f.adr};
    for (size_t i = 0; i < std::size(ring); ++i) {
        if (field == ring[i])
            return ring[(i + 1) % std::size(ring)];
    }
    return nullptr;
}

// Enter in cash fills the card share, and Enter in card fills the cash share. Enter in the
// handed-over box recomputes the payment. None of these touches a box directly.
SaleTabWidget::EnterResult SaleTabWidget::handleEnter(const QObject* field)
{
    if (!isFull())
        return EnterResult::None;
    // The recomputation shows itself through the sale's signal.
    if (field == m_f.cash) {
        m_sale->fillCard();
        return EnterResult::Payment;
    }
    if (field == m_f.card) {
        m_sale->fillCash();
        return EnterResult::Payment;
    }
    if (field == m_f.handedOver) {
        m_sale->recomputePayment();
        return EnterResult::Payment;
    }
    // Enter in a customer box moves on to the next one with its text selected. On the last box it
    // wraps to the first.
    if (QLineEdit* next = nextCustomerField(field)) {
        next->setFocus();
        selectAllText(next);
        return EnterResult::Moved;
    }
    return EnterResult::None;
}

// Any box other than Cash or Card falls through to the handed-over box, with nothing filled in.
// The share is filled before the focus moves, and the whole text is then selected so typing
// replaces it.
void SaleTabWidget::editPayment(Sale::PaymentBox box)
{
    if (!isFull())
        return;
    QLineEdit* edit = m_f.handedOver;
    if (box == Sale::PaymentBox::Cash) {
        m_sale->fillCash();
        edit = m_f.cash;
    } else if (box == Sale::PaymentBox::Card) {
        m_sale->fillCard();
        edit = m_f.card;
    }
    edit->setFocus();
    selectAllText(edit);
}
