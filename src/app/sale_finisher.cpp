#include "app/sale_finisher.h"

#include "app/sale_tabs_widget.h"
#include "app/sales_header_widget.h"
#include "app/sales_status_bar.h"
#include "invoice/invoice_prompt.h"
#include "records/exchange_scheduler.h"
#include "register/bridge_protocol.h"
#include "register/register_controller.h"
#include "sales/sales_settings.h"
#include "shell/message.h"

#include "shell/numbers.h"

#include <QCheckBox>
#include <QLineEdit>

#include <cmath>

namespace {

qint64 kurusOf(const QString& amount)
{
    return std::llround(Num::parseOr(amount, 0) * 100);
}

// What a cash sale's customer handed over: the cash given (F10) and any card
// share, or exactly the total when no cash given was typed.
qint64 paidKurus(const SaleTab& sale)
{
    const qint64 handed = kurusOf(sale.texts().para);
    return handed > 0 ? handed + kurusOf(sale.texts().krd) : kurusOf(sale.texts().gentop);
}

} // namespace

SaleFinisher::SaleFinisher(ProgramFolder folder, const SalesSetup* setup, const Parts& parts, QWidget* window)
    : QObject(window), m_folder(std::move(folder)), m_store(m_folder), m_setup(setup), m_parts(parts), m_window(window)
{
    RegisterController* reg = m_parts.registerController;
    connect(reg, &RegisterController::recordRequested, this, &SaleFinisher::recordRegisterSale);
    connect(reg, &RegisterController::recordWithoutRegisterRequested, this, &SaleFinisher::payWithoutRegister);
    connect(reg, &RegisterController::panelClosed, this, [this] { m_receiptMode = false; });
}

void SaleFinisher::showInvoiceNumber()
{
    SaleTab* s = m_parts.tabs->activeSale();
    const Numbering::InvoiceCounters::Shown shown = m_invoice.show(m_store, s ? s->customer().tag : QString());
    if (!shown.error.isEmpty())
        duzmesaj(shown.error);
    else
        m_parts.header->invoiceNumberBox()->setText(shown.number);
}

SaleRecorder::Inputs SaleFinisher::recordInputs()
{
    return SaleRecorder::Inputs{m_folder,
                                m_setup->params.kasa,
                                m_parts.header->receiptNumberBox()->text(),
                                m_parts.header->invoiceNumberBox()->text(),
                                m_setup->settings,
                                m_setup->params.kredino,
                                m_setup->receipt,
                                m_parts.statusBar->cashierCode(),
                                m_parts.statusBar->cashierName(),
                                &m_invoice,
                                m_parts.printers};
}

void SaleFinisher::saveSale(bool receipt)
{
    const int index = m_parts.tabs->currentIndex();
    SaleTab* s = m_parts.tabs->sale(index);
    if (!s || s->isEmpty())
        return;
    m_receiptMode = receipt;
    RegisterController* reg = m_parts.registerController;
    const RegisterSale onRegister = registerSale(*s);
    reg->writeLastReceipt(onRegister);
    if (receipt && reg->paired()) {
        reg->openSale(onRegister); // receipt mode stays on for the register's record
        return;
    }
    if (const std::optional<DailyTotals::Kind> kind = recordWithDialog(index, receipt))
        reg->storePaymentKind(DailyTotals::choiceText(*kind));
    m_receiptMode = false;
    emit focusWanted();
}

std::optional<DailyTotals::Kind> SaleFinisher::recordWithDialog(int index, bool receipt)
{
    const SaleTab& sale = *m_parts.tabs->sale(index);
    // Read before the save clears the sale.
    const qint64 total = kurusOf(sale.texts().gentop), paid = paidKurus(sale);
    const auto recorded = SaleRecorder::recordWithDialog(sale, recordInputs(), receipt, m_window);
    if (!recorded)
        return std::nullopt;
    clearAfterSave(index, recorded->result);
    if (recorded->kind == DailyTotals::Kind::Nakit)
        m_parts.header->showLastSale(total, paid);
    return recorded->kind;
}

void SaleFinisher::clearAfterSave(int index, const Checkout::Result& result)
{
    m_parts.header->receiptNumberBox()->setText(result.nextReceiptNumber);
    m_receiptMode = false;
    SaleTab* s = m_parts.tabs->sale(index);
    s->clear(m_setup->settings.carikod, m_setup->settings.cari);
    s->setCustomer(SaleCustomer{});
    m_parts.tabs->fields(index).check->setChecked(false);
    showInvoiceNumber();
    if (result.posFileWritten)
        m_parts.exchange->copyPosFile();
    m_parts.exchange->sendMovementFiles();
}

void SaleFinisher::recordRegisterSale(const RegisterRecord& record)
{
    const int index = m_parts.tabs->currentIndex();
    SaleTab* s = m_parts.tabs->sale(index);
    if (!s || s->isEmpty())
        return;
    const qint64 total = kurusOf(s->texts().gentop);
    const auto result = SaleRecorder::recordRegisterSale(*s, recordInputs(), record, m_receiptMode);
    if (!result)
        return;
    if (!record.asReturn) {
        clearAfterSave(index, *result);
        // The register's cash amount is what the customer paid in cash there.
        const qint64 cash = kurusOf(record.cash);
        if (cash > 0)
            m_parts.header->showLastSale(total, cash + kurusOf(record.card));
        return;
    }
    m_parts.header->receiptNumberBox()->setText(result->nextReceiptNumber);
    s->clear(m_setup->settings.carikod, m_setup->settings.cari);
}

void SaleFinisher::payWithoutRegister()
{
    const int index = m_parts.tabs->currentIndex();
    SaleTab* s = m_parts.tabs->sale(index);
    std::optional<DailyTotals::Kind> kind;
    if (s && !s->isEmpty())
        kind = recordWithDialog(index, true);
    m_parts.registerController->finishWithoutRegister(kind ? DailyTotals::choiceText(*kind) : QString());
}

RegisterSale SaleFinisher::registerSale(const SaleTab& s) const
{
    return RegisterSale{
        s.lines(), s.texts().gentop,
        BridgeProtocol::registerCaption(m_setup->params.kasa, m_parts.header->receiptNumberBox()->text())};
}

void SaleFinisher::saveReturn()
{
    SaleTab* s = m_parts.tabs->activeSale();
    if (!s || s->isEmpty())
        return;
    if (m_parts.registerController->returnsThroughRegister()) {
        m_parts.registerController->openReturn(registerSale(*s));
        return;
    }
    if (const auto result = SaleRecorder::recordReturn(*s, recordInputs(), m_window)) {
        m_parts.header->receiptNumberBox()->setText(result->nextReceiptNumber);
        s->clear(m_setup->settings.carikod, m_setup->settings.cari);
    }
    emit focusWanted();
}

void SaleFinisher::printReceiptNow()
{
    SaleRecorder::printReceipt(*m_parts.tabs->sale(0), recordInputs());
    emit focusWanted();
}

void SaleFinisher::printInvoice(bool returnInvoice)
{
    const SaleTab* s = m_parts.tabs->activeSale();
    if (!s)
        return;
    const QString number = m_parts.header->invoiceNumberBox()->text();
    if (returnInvoice)
        InvoicePrompt::printReturn(m_folder, m_parts.printers, *s, number);
    else
        InvoicePrompt::printSales(m_folder, m_parts.printers, *s, number,
                                  m_parts.tabs->currentIndex() == 0 ? QStringLiteral("fatyazdirma")
                                                                    : QStringLiteral("fatyazdirma2"),
                                  m_window);
}
