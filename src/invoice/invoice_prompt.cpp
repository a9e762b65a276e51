// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_prompt.h"

#include "invoice/invoice_printing.h"
#include "sales/sale_model.h"
#include "shell/clock.h"
#include "shell/message.h"

#include <QCursor>
#include <QMenu>

namespace {

// Silent when the outcome has no message, as for Printed and NotNumbered.
void showResult(const InvoicePrinting::Result& result)
{
    if (!result.message().isEmpty())
        showMessage(result.message(), MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
}

// True when the customer carries what the invoice needs; the cashier is told otherwise.
bool checkCustomer(InvoiceKind kind, const Sale& sale)
{
    const QString missing = InvoicePrinting::missingCustomerMessage(kind, sale.customer());
    if (missing.isEmpty())
        return true;
    showMessage(missing, MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    return false;
}

} // namespace

void InvoicePrompt::printSales(const ProgramFolder& folder, PrinterService* printers, const Sale& sale,
                               const TakeNumber& takeNumber, const QString& menuName, QWidget* parent)
{
    // An empty sale does nothing at all. The customer is checked before the menu, so the cashier
    // is never asked about VAT for an invoice that cannot be printed.
    if (sale.isEmpty() || !checkCustomer(InvoiceKind::Sales, sale))
        return;
    QMenu menu(parent);
    menu.setObjectName(menuName);
    const QAction* withVat = menu.addAction(QStringLiteral("Kdv Dahil"));
    menu.addAction(QStringLiteral("Kdv Hariç"));
    // Shown at the mouse pointer; dismissing it returns null and nothing is printed.
    const QAction* chosen = menu.exec(QCursor::pos());
    if (!chosen)
        return;
    InvoicePrinting printing(folder, printers);
    printing.setNumberTaker(takeNumber);
    // Any action other than "Kdv Dahil" prints without VAT. The source starts with no number,
    // which the taker fills in, and the customer's tag picks the layout.
    showResult(printing.printSales(InvoiceSource::fromSale(sale, QString(), Clock::now()), chosen == withVat,
                                   sale.customer().tag));
}

void InvoicePrompt::printReturn(const ProgramFolder& folder, PrinterService* printers, const Sale& sale,
                                const TakeNumber& takeNumber)
{
    if (sale.isEmpty() || !checkCustomer(InvoiceKind::Return, sale))
        return;
    InvoicePrinting printing(folder, printers);
    printing.setNumberTaker(takeNumber);
    // Returns skip the menu, since printReturn always prices with VAT.
    showResult(printing.printReturn(InvoiceSource::fromSale(sale, QString(), Clock::now())));
}
