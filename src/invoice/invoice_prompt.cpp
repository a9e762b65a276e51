#include "invoice/invoice_prompt.h"

#include "invoice/invoice_printing.h"
#include "records/receipt.h"
#include "sales/sale_model.h"
#include "shell/clock.h"
#include "shell/message.h"

#include <QCursor>
#include <QMenu>

namespace {

void showResult(const InvoicePrinting::Result& result)
{
    if (result.outcome != InvoicePrinting::Result::Printed)
        mesajgoster(result.message(), MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
}

} // namespace

void InvoicePrompt::printSales(const ProgramFolder& folder, const SaleTab& sale, const QString& invoiceNumber,
                               const QString& menuName, QWidget* parent)
{
    if (sale.isEmpty())
        return;
    const SaleCustomer& c = sale.customer();
    if (c.unvn.isEmpty() || c.vno.isEmpty() || c.vd.isEmpty() || c.shr.isEmpty()) {
        mesajgoster(QStringLiteral("Faturası Çıkıtıs İçin (Cari Ünvanı,Yetkili Adı,Vergi No,Vergi Dairesi,Adres,Şehir) "
                                   "Bilgileri Gerekiyor..."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    QMenu menu(parent);
    menu.setObjectName(menuName);
    const QAction* withVat = menu.addAction(QStringLiteral("Kdv Dahil"));
    menu.addAction(QStringLiteral("Kdv Hariç"));
    if (const QAction* chosen = menu.exec(QCursor::pos()))
        showResult(InvoicePrinting(folder, printerService())
                       .printSales(InvoiceSource::fromSale(sale, invoiceNumber, Clock::now()), chosen == withVat,
                                   sale.customer().tag));
}

void InvoicePrompt::printReturn(const ProgramFolder& folder, const SaleTab& sale, const QString& invoiceNumber)
{
    if (sale.isEmpty())
        return;
    if (sale.customer().unvn.isEmpty() || sale.customer().vno.isEmpty()) {
        mesajgoster(QStringLiteral("İade Faturası İçin ünvanına Kişi İsmi.Vergi Numarasına TcKimlik Numarası "
                                   "Yazılması Gerekiyor..."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    showResult(InvoicePrinting(folder, printerService())
                   .printReturn(InvoiceSource::fromSale(sale, invoiceNumber, Clock::now())));
}
