#pragma once

#include "config/program_folder.h"

class PrinterService;
class QWidget;
class SaleTab;

// F4 and F7: an invoice printed from the sale on the screen, once its
// customer carries what the invoice needs; the cashier is told what is
// missing or why nothing was printed. The invoice goes to `printers`.
class InvoicePrompt {
public:
    // Asks "Kdv Dahil" or "Kdv Hariç" in a menu named `menuName`, then prints.
    static void printSales(const ProgramFolder& folder, PrinterService* printers, const SaleTab& sale,
                           const QString& invoiceNumber, const QString& menuName, QWidget* parent);
    static void printReturn(const ProgramFolder& folder, PrinterService* printers, const SaleTab& sale,
                            const QString& invoiceNumber);
};
