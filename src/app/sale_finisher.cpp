// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_finisher.h"

#include "app/sale_tabs_widget.h"
#include "app/sales_header_widget.h"
#include "app/sales_status_bar.h"
#include "config/folder_check.h"
#include "invoice/invoice_prompt.h"
#include "records/exchange_scheduler.h"
#include "register/bridge_protocol.h"
#include "register/register_controller.h"
#include "sales/sales_settings.h"
#include "shell/message.h"

#include "shell/money.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace {

// An amount text that does not parse counts as the default Money, so an empty or malformed box
// never stops a total or payment from being worked out.
Money moneyOf(const QString& amount)
{
    return Money::parse(amount).value_or(Money());
}

// What a cash sale's customer handed over: the cash given (F10) and any card
// share, or exactly the total when no cash given was typed.
Money paidMoney(const Sale& sale)
{
    const Money handed = moneyOf(sale.texts().handedOver);
    // Example: handed over 50,00 with a card share of 20,00 gives 70,00; with nothing typed in the
    // handed-over box (zero or unparsable), the grand total is taken as paid.
    return handed > Money() ? handed + moneyOf(sale.texts().card) : moneyOf(sale.texts().grandTotal);
}

} // namespace

SaleFinisher::SaleFinisher(ProgramFolder folder, const SalesSetup* setup, const Parts& parts, QWidget* window)
    : QObject(window), m_folder(std::move(folder)), m_store(m_folder), m_setup(setup), m_parts(parts), m_window(window)
{
    RegisterController* reg = m_parts.registerController;
    // The register controller's two record paths lead back here: a sale it was paid for, and the
    // panel's cash button that records without the register.
    connect(reg, &RegisterController::recordRequested, this, &SaleFinisher::recordRegisterSale);
    connect(reg, &RegisterController::recordWithoutRegisterRequested, this, &SaleFinisher::payWithoutRegister);
    connect(reg, &RegisterController::panelClosed, this, [this, reg] {
        // While the register still holds a sale, its later record reads m_receiptMode to decide on
        // the POS file, so the flag survives the panel closing.
        if (!reg->holdsSale()) // a sale still on the register keeps its mode for its record
            m_receiptMode = false;
    });
}

void SaleFinisher::showInvoiceNumber(bool forReturn)
{
    Sale* s = m_parts.tabs->activeSale();
    // The printed number is reused only while the customer's kind is in the same series as the one
    // it was printed for; after a change of kind the next number of the new series is shown
    // instead.
    if (s && s->printedInvoice(forReturn)
        && Numbering::seriesOf(s->printedInvoice(forReturn)->kind) == Numbering::seriesOf(s->customer().tag)) {
        // The sale's printed invoice keeps its number; the save carries it.
        m_invoice.keep(s->customer().tag, s->printedInvoice(forReturn)->counter);
        m_parts.header->invoiceNumberBox()->setText(s->printedInvoice(forReturn)->number);
        return;
    }
    // With no active sale the counters are asked with an empty kind.
    const Numbering::InvoiceCounters::Shown shown = m_invoice.show(m_store, s ? s->customer().tag : QString());
    // An error is shown only when no register problem was reported at opening; otherwise the box
    // is just emptied.
    if (!shown.error.isEmpty() && !m_setup->registerProblem.isEmpty())
        m_parts.header->invoiceNumberBox()->clear(); // the unreadable param.tkm was reported at opening
    else if (!shown.error.isEmpty())
        showPlainMessage(shown.error);
    else
        m_parts.header->invoiceNumberBox()->setText(shown.number);
}

std::optional<QString> SaleFinisher::takeInvoiceNumber(Sale& sale, bool returnInvoice)
{
    const QString kind = sale.customer().tag;
    const std::optional<PrintedInvoice>& printed = sale.printedInvoice(returnInvoice);
    // A sale that already has an invoice printed in this series is printed again under the same
    // number, and no counter moves.
    if (printed && Numbering::seriesOf(printed->kind) == Numbering::seriesOf(kind)) {
        showInvoiceNumber();
        return printed->number;
    }
    // A fresh number, stored as used before anything is printed: a gap
    // is possible, a number on two invoices never.
    const Numbering::InvoiceCounters::Shown shown = m_invoice.show(m_store, kind);
    if (!shown.error.isEmpty()) {
        showPlainMessage(shown.error);
        return std::nullopt;
    }
    // If the number was shown but could not be stored, nothing is set on the sale and the empty
    // result stops the print.
    if (!m_invoice.store(m_store, kind)) {
        showMessage(QStringLiteral("Fatura numarası kaydedilemedi (param.tkm yazılamıyor), fatura yazdırılmadı: ")
                        + m_folder.paramTkm(),
                    MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return std::nullopt;
    }
    // Keeping the number, kind, counter and return flag on the sale lets a later print, and
    // showInvoiceNumber, reuse it.
    sale.setPrintedInvoice(
        PrintedInvoice{shown.number, kind, m_invoice.counter(Numbering::seriesOf(kind)), returnInvoice});
    showInvoiceNumber(); // a return invoice's number never becomes the sale's
    return shown.number;
}

SaleRecorder::Inputs SaleFinisher::recordInputs(bool forReturn)
{
    // A number printed for another sale (or this sale's own printed one)
    // is not the one to save under.
    if (Sale* s = m_parts.tabs->activeSale()) {
        // Only then can the header hold a number that is not this sale's to save under; otherwise
        // the box is left as it is.
        if (s->printedInvoice(forReturn) || m_invoice.isUsed(m_store, s->customer().tag))
            showInvoiceNumber(forReturn);
    }
    // The receipt and invoice numbers are read from the header boxes as they stand, so the refresh
    // above must come first.
    return SaleRecorder::Inputs{m_folder,
                                m_setup->registerName(),
                                m_parts.header->receiptNumberBox()->text(),
                                m_parts.header->invoiceNumberBox()->text(),
                                m_setup->receiptPrinter(),
                                m_setup->printsReceipt(),
                                m_setup->posCardNumber(),
                                m_setup->receipt,
                                m_parts.statusBar->cashierCode(),
                                m_parts.statusBar->cashierName(),
                                &m_invoice,
                                m_parts.printers};
}

bool SaleFinisher::fitsMovementFile(const Sale& sale) const
{
    // Asked before the dialog and the register: a sale whose amounts the
    // movement file cannot hold is never paid and then refused.
    QString error;
    // The record is built without receipt or invoice number and without a time; only the fields'
    // widths are judged, and the error text filled in is what the cashier sees.
    if (MovementFile::fitsFields(MovementFile::fromSale(sale, QString(), QString(), QDateTime()), &error))
        return true;
    showMessage(error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    return false;
}

bool SaleFinisher::refusedWithoutRegisterName()
{
    // An empty registerProblem means the register name was read at opening and saving may go on.
    if (m_setup->registerProblem.isEmpty())
        return false;
    showMessage(FolderCheck::saveRefusal(m_setup->registerProblem), MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    emit focusWanted();
    return true;
}

void SaleFinisher::saveSale(bool receipt)
{
    RegisterController* reg = m_parts.registerController;
    // A sale held by the register comes first: whatever tab is showing, F2 or F11 reopens that
    // sale instead of starting another.
    if (reg->holdsSale()) {
        reg->openSale(reg->heldSale()); // the sale on the register, to be paid or cancelled, from any tab
        return;
    }
    const int index = m_parts.tabs->currentIndex();
    Sale* s = m_parts.tabs->sale(index);
    // An empty sale returns silently; the other two checks show their own message before refusing.
    if (!s || s->isEmpty() || refusedWithoutRegisterName() || !fitsMovementFile(*s))
        return;
    // Set before the register path, because recordRegisterSale reads the flag later, when the
    // register reports the payment.
    m_receiptMode = receipt;
    const RegisterSale onRegister = registerSale(*s);
    // The last receipt is written on both paths, before the register or the dialog takes the sale.
    reg->writeLastReceipt(onRegister);
    if (receipt && reg->paired()) {
        // Remembered so the register's record, which can come from any tab, clears the tab that
        // was sent.
        m_registerTab = index;
        reg->openSale(onRegister); // receipt mode stays on for the register's record
        return;
    }
    // The payment kind is stored only when the dialog was not cancelled and the save succeeded.
    if (const std::optional<DailyTotals::Kind> kind = recordWithDialog(index, receipt))
        reg->storePaymentKind(paymentKindWord(*kind));
    // Cleared whether the sale was recorded or the dialog cancelled.
    m_receiptMode = false;
    emit focusWanted();
}

std::optional<DailyTotals::Kind> SaleFinisher::recordWithDialog(int index, bool receipt)
{
    // The index must name an existing sale; it is dereferenced without a check.
    const Sale& sale = *m_parts.tabs->sale(index);
    // Read before the save clears the sale.
    const Money total = moneyOf(sale.texts().grandTotal), paid = paidMoney(sale);
    const auto recorded = SaleRecorder::recordWithDialog(sale, recordInputs(), receipt, m_window);
    if (!recorded)
        return std::nullopt;
    clearAfterSave(index, recorded->result);
    if (recorded->kind == DailyTotals::Kind::Cash)
        m_parts.header->showLastSale(total.kurus(), paid.kurus());
    return recorded->kind;
}

void SaleFinisher::clearAfterSave(int index, const Checkout::Result& result)
{
    // The checkout's result carries the next receipt number, which replaces the one just used.
    m_parts.header->receiptNumberBox()->setText(result.nextReceiptNumber);
    m_receiptMode = false;
    Sale* s = m_parts.tabs->sale(index);
    s->clear(m_setup->defaultCustomerCode(), m_setup->defaultCustomerTitle());
    // After the clear the customer kind is reset, so the showInvoiceNumber below shows the number
    // for an empty kind.
    s->setCustomer(SaleCustomer{});
    m_parts.tabs->fields(index).check->setChecked(false);
    showInvoiceNumber();
    // The POS file is copied only when this save wrote one; the movement files are sent after
    // every save.
    if (result.posFileWritten)
        m_parts.exchange->copyPosFile();
    m_parts.exchange->sendMovementFiles();
}

void SaleFinisher::recordRegisterSale(const RegisterRecord& record)
{
    // The sale the register was paid for is recorded, whatever the window shows now.
    const auto result = SaleRecorder::recordRegisterSale(record, recordInputs(), m_receiptMode);
    if (!result)
        return; // still paid on the register: F2 records it again, nothing is sent again
    // The controller is told only after a successful save, so a failed save leaves the sale on the
    // register.
    m_parts.registerController->recorded();
    const int index = m_registerTab;
    Sale* s = m_parts.tabs->sale(index);
    // Line cells are compared one by one and the counts must match; if the cashier changed that
    // tab's lines meanwhile, the tab is not cleared.
    const bool same = s && std::equal(s->lines().begin(), s->lines().end(), record.sale.lines.begin(),
                                      record.sale.lines.end(),
                                      [](const SaleLine& a, const SaleLine& b) { return a.cells == b.cells; });
    if (!record.asReturn && same) {
        // The change of a register cash payment: the window hears it from the register controller.
        clearAfterSave(index, *result);
        return;
    }
    // A return, or a sale whose tab no longer matches, only moves the receipt number on.
    m_parts.header->receiptNumberBox()->setText(result->nextReceiptNumber);
    if (same)
        clearReturn(index);
}

void SaleFinisher::clearReturn(int index)
{
    // Unlike clearAfterSave this sets no receipt number, does not call setCustomer and starts no
    // copies.
    m_parts.tabs->sale(index)->clear(m_setup->defaultCustomerCode(), m_setup->defaultCustomerTitle());
    m_parts.tabs->fields(index).check->setChecked(false);
    showInvoiceNumber();
}

void SaleFinisher::restoreSentSale()
{
    const auto entry = m_parts.registerController->restoreSentSale();
    if (!entry)
        return;
    // The restored sale always goes on the first tab, and the register's record is pointed there.
    m_parts.tabs->setCurrentIndex(0);
    m_registerTab = 0;
    // A sale sent for payment is restored in receipt mode so its record writes the POS file; a
    // return is not.
    m_receiptMode = !entry->asReturn;
    Sale* s = m_parts.tabs->sale(0);
    s->clear(m_setup->defaultCustomerCode(), m_setup->defaultCustomerTitle());
    for (const SaleLine& line : entry->sale.lines)
        s->appendLine(line);
    s->setCustomer(entry->sale.customer);
    // Totals are computed before the payment texts are set, and the payment is recomputed
    // afterwards against those totals.
    s->computeTotals();
    s->setPaymentText(Sale::PaymentBox::Cash, entry->sale.cash);
    s->setPaymentText(Sale::PaymentBox::Card, entry->sale.card);
    s->recomputePayment();
    m_parts.header->receiptNumberBox()->setText(entry->sale.receiptNumber);
    if (entry->paid) {
        // Paid on the register before the till stopped: recorded, never sent again.
        QTimer::singleShot(0, this, [this] { m_parts.registerController->recordPaidSale(); });
        return;
    }
    const QString text = QStringLiteral("Yazarkasaya gönderilen %1 fişi (toplam %2) ödenmeden kalmıştı; satış ekrana "
                                        "geri kondu. Yazarkasaya bağlanınca F2 ile açıp ödemeyi alın ya da İptal (Esc) "
                                        "ile fişi iptal edin.")
                             .arg(entry->sale.caption, entry->sale.grandTotal);
    // Told once the window stands, not before it is shown.
    QTimer::singleShot(0, this, [text] { showMessage(text, MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok); });
}

void SaleFinisher::payWithoutRegister()
{
    const int index = m_parts.tabs->currentIndex();
    Sale* s = m_parts.tabs->sale(index);
    std::optional<DailyTotals::Kind> kind;
    // An empty sale or a cancelled dialog leaves the kind empty; the controller is finished either
    // way, with an empty word then.
    if (s && !s->isEmpty())
        kind = recordWithDialog(index, true);
    m_parts.registerController->finishWithoutRegister(kind ? paymentKindWord(*kind) : QString());
}

RegisterSale SaleFinisher::registerSale(const Sale& s) const
{
    const QString receiptNumber = m_parts.header->receiptNumberBox()->text();
    // The numbers are read from the header boxes, and the register caption is built from the
    // register name and the receipt number.
    return RegisterSale{s.lines(),
                        s.texts().grandTotal,
                        BridgeProtocol::registerCaption(m_setup->registerName(), receiptNumber),
                        receiptNumber,
                        m_parts.header->invoiceNumberBox()->text(),
                        s.texts().cash,
                        s.texts().card,
                        s.customer()};
}

void SaleFinisher::saveReturn()
{
    Sale* s = m_parts.tabs->activeSale();
    if (!s || s->isEmpty() || refusedWithoutRegisterName() || !fitsMovementFile(*s))
        return;
    // Computed before the branch, so the header shows the return invoice's number on the register
    // path too.
    const SaleRecorder::Inputs inputs = recordInputs(true); // a printed return invoice's number is the return's
    // On the register path the record comes back later through recordRegisterSale with asReturn
    // set, and the focus is not asked for here.
    if (m_parts.registerController->returnsThroughRegister()) {
        m_registerTab = m_parts.tabs->currentIndex();
        m_parts.registerController->openReturn(registerSale(*s));
        return;
    }
    if (const auto result = SaleRecorder::recordReturn(*s, inputs, m_window)) {
        m_parts.header->receiptNumberBox()->setText(result->nextReceiptNumber);
        clearReturn(m_parts.tabs->currentIndex());
    }
    // The focus is asked for whether the return was recorded or the dialog cancelled.
    emit focusWanted();
}

void SaleFinisher::printReceiptNow()
{
    // Always the first tab's sale, whichever tab is active.
    SaleRecorder::printReceipt(*m_parts.tabs->sale(0), recordInputs());
    emit focusWanted();
}

void SaleFinisher::printInvoice(bool returnInvoice)
{
    Sale* s = m_parts.tabs->activeSale();
    if (!s)
        return;
    // The number is taken only when the prompt calls this function, never when the prompt opens.
    const auto number = [this, s, returnInvoice] { return takeInvoiceNumber(*s, returnInvoice); };
    if (returnInvoice)
        InvoicePrompt::printReturn(m_folder, m_parts.printers, *s, number);
    else
        InvoicePrompt::printSales(m_folder, m_parts.printers, *s, number,
                                  m_parts.tabs->currentIndex() == 0 ? QStringLiteral("fatyazdirma")
                                                                    : QStringLiteral("fatyazdirma2"),
                                  m_window);
}
