#include "app/sale_recorder.h"

#include "config/setting_text.h"
#include "printing/printer_service.h"
#include "records/receipt.h"
#include "records/record_type_dialog.h"
#include "shell/clock.h"
#include "shell/message.h"
#include "shell/numbers.h"

Checkout::Request SaleRecorder::request(const SaleTab& sale, const Inputs& in)
{
    Checkout::Request request;
    request.sale = MovementFile::fromSaleTab(sale, in.receiptNumber, in.invoiceNumber, Clock::now());
    request.amount = Num::parseOr(sale.texts().gentop, 0);
    return request;
}

Checkout::ReceiptJob SaleRecorder::receiptJob(const SaleTab& s, const Inputs& in)
{
    const ReceiptData data{in.receiptNumber, Clock::now(), s.lines(), s.texts().sttop, s.texts().kdvtop, s.texts().gentop,
                           s.texts().para, s.texts().prust, in.cashierCode, in.cashierName};
    return Checkout::ReceiptJob{in.printers, printerDevice(in.folder.dir(), in.settings.yazici1), in.layout, data};
}

std::optional<Checkout::Result> SaleRecorder::report(const Checkout::Result& result)
{
    if (!result.recorded) {
        mesajgoster(result.error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return std::nullopt;
    }
    for (const QString& warning : result.warnings)
        mesajgoster(warning, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    return result;
}

std::optional<SaleRecorder::Recorded> SaleRecorder::recordWithDialog(const SaleTab& sale, const Inputs& in,
                                                                     bool receipt, QWidget* parent)
{
    const std::optional<DailyTotals::Kind> kind =
        RecordTypeDialog::ask(RecordTypeDialog::Mode::Sale, Num::parseOr(sale.texts().gentop, 0), parent);
    if (!kind)
        return std::nullopt;
    Checkout::Request r = request(sale, in);
    r.dailyTotal = kind;
    r.invoice = in.invoice;
    if (receipt && isOn(in.settings.yazdirma))
        r.receipt = receiptJob(sale, in);
    if (receipt)
        r.posFile = Checkout::PosFileJob{DailyTotals::choiceText(*kind), in.cardNumber};
    const std::optional<Checkout::Result> result = report(Checkout(in.folder, in.registerName).record(r));
    if (!result)
        return std::nullopt;
    return Recorded{*kind, *result};
}

std::optional<Checkout::Result> SaleRecorder::recordReturn(const SaleTab& sale, const Inputs& in, QWidget* parent)
{
    const std::optional<DailyTotals::Kind> kind =
        RecordTypeDialog::ask(RecordTypeDialog::Mode::Return, Num::parseOr(sale.texts().gentop, 0), parent);
    if (kind != DailyTotals::Kind::Iade)
        return std::nullopt;
    Checkout::Request r = request(sale, in);
    r.asReturn = true;
    r.dailyTotal = kind;
    return report(Checkout(in.folder, in.registerName).record(r));
}

std::optional<Checkout::Result> SaleRecorder::recordRegisterSale(const SaleTab& sale, const Inputs& in,
                                                                 const RegisterRecord& record, bool receiptMode)
{
    Checkout::Request r = request(sale, in);
    r.sale.nkit = record.cash;
    r.sale.krd = record.card;
    r.asReturn = record.asReturn;
    if (!record.asReturn) {
        r.invoice = in.invoice;
        if (receiptMode)
            r.posFile = Checkout::PosFileJob{record.paymentKind, in.cardNumber};
    }
    return report(Checkout(in.folder, in.registerName).record(r));
}

void SaleRecorder::printReceipt(const SaleTab& sale, const Inputs& in)
{
    const QString warning = Checkout::printReceipt(receiptJob(sale, in));
    if (!warning.isEmpty())
        mesajgoster(warning, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
}
