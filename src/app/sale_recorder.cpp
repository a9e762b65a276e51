// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_recorder.h"

#include "config/setting_text.h"
#include "printing/printer_service.h"
#include "records/receipt.h"
#include "records/register_takings.h"
#include "records/record_type_dialog.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "shell/numbers.h"

Checkout::Request SaleRecorder::request(const Sale& sale, const Inputs& in)
{
    Checkout::Request request;
    // The movement record carries the numbers from the inputs and the current clock time.
    request.sale = MovementFile::fromSale(sale, in.receiptNumber, in.invoiceNumber, Clock::now());
    // A grand total that does not parse is recorded as the default Money.
    request.amount = Money::parse(sale.texts().grandTotal).value_or(Money());
    return request;
}

Checkout::ReceiptJob SaleRecorder::receiptJob(const Sale& s, const Inputs& in)
{
    const ReceiptData data{in.receiptNumber, Clock::now(), s.lines(), s.texts().subtotal, s.texts().vatTotal, s.texts().grandTotal,
                           s.texts().handedOver, s.texts().change, in.cashierCode, in.cashierName};
    // The printer device is found under the program folder from the configured receipt printer
    // name.
    return Checkout::ReceiptJob{in.printers, printerDevice(in.folder.dir(), in.receiptPrinter), in.layout, data};
}

std::optional<Checkout::Result> SaleRecorder::report(const Checkout::Result& result)
{
    // A failed save shows its error and gives nothing, so callers neither clear the sale nor
    // advance numbers.
    if (!result.recorded) {
        showMessage(result.error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return std::nullopt;
    }
    // Each warning is shown one after another, but the save still counts as recorded.
    for (const QString& warning : result.warnings)
        showMessage(warning, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    return result;
}

std::optional<SaleRecorder::Recorded> SaleRecorder::recordWithDialog(const Sale& sale, const Inputs& in,
                                                                     bool receipt, QWidget* parent)
{
    const std::optional<DailyTotals::Kind> kind =
        RecordTypeDialog::ask(RecordTypeDialog::Mode::Sale, Num::parseOr(sale.texts().grandTotal, 0), parent); // edge: shown
    // A cancelled dialog records nothing.
    if (!kind)
        return std::nullopt;
    Checkout::Request r = request(sale, in);
    r.dailyTotal = kind;
    r.invoice = in.invoice;
    // A receipt is printed only when the setup prints receipts; the POS file below is written for
    // every receipt save, even with printing off.
    if (receipt && in.printsReceipt)
        r.receipt = receiptJob(sale, in);
    if (receipt)
        r.posFile = Checkout::PosFileJob{paymentKindWord(*kind), in.cardNumber};
    const std::optional<Checkout::Result> result = report(Checkout(in.folder, in.registerName).record(r));
    if (!result)
        return std::nullopt;
    return Recorded{*kind, *result};
}

std::optional<Checkout::Result> SaleRecorder::recordReturn(const Sale& sale, const Inputs& in, QWidget* parent)
{
    const std::optional<DailyTotals::Kind> kind =
        RecordTypeDialog::ask(RecordTypeDialog::Mode::Return, Num::parseOr(sale.texts().grandTotal, 0), parent); // edge: shown
    // Only the return kind records; a cancel or any other choice leaves the sale as it is, and no
    // invoice counters or receipt go with a return.
    if (kind != DailyTotals::Kind::Return)
        return std::nullopt;
    Checkout::Request r = request(sale, in);
    r.asReturn = true;
    r.dailyTotal = kind;
    return report(Checkout(in.folder, in.registerName).record(r));
}

std::optional<Checkout::Result> SaleRecorder::recordRegisterSale(const RegisterRecord& record, const Inputs& in,
                                                                 bool receiptMode)
{
    const RegisterSale& sent = record.sale;
    Checkout::Request r;
    // Cash and card come from the register's record, not from the window's payment boxes.
    r.sale = MovementFile::SaleRecord{sent.receiptNumber, Clock::now(), sent.customer, sent.invoiceNumber,
                                sent.lines,         sent.grandTotal, record.cash,  record.card};
    r.amount = sent.total();
    r.asReturn = record.asReturn;
    if (!record.asReturn) {
        r.invoice = in.invoice;
        // The POS file carries what the register took by card, not the window's field.
        const Money card = record.registerCard();
        // Only in receipt mode: a card payment word with the card amount when the register took
        // any card money, otherwise cash with an empty amount.
        if (receiptMode)
            r.posFile = Checkout::PosFileJob{paymentKindWord(card > Money() ? PaymentKind::Card : PaymentKind::Cash),
                                             in.cardNumber, card > Money() ? card.text() : QString()};
    }
    // What the register took joins the save (a return's as money paid out),
    // so a crash or a full disk cannot keep the block without it.
    const qint64 sign = record.asReturn ? -1 : 1;
    RegisterTakings::Receipt taken;
    taken.number = sent.receiptNumber;
    taken.cash = sign * record.registerCash.kurus();
    // All three bank slots take the same sign as the cash.
    for (int k = 0; k < 3; ++k)
        taken.banks[k] = sign * record.registerBanks[k].kurus();
    r.takings = taken;
    return report(Checkout(in.folder, in.registerName).record(r));
}

void SaleRecorder::printReceipt(const Sale& sale, const Inputs& in)
{
    const QString warning = Checkout::printReceipt(receiptJob(sale, in));
    // A printing problem is only shown; nothing is recorded or undone here.
    if (!warning.isEmpty())
        showMessage(warning, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
}
