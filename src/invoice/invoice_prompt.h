// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <functional>
#include <optional>

class PrinterService;
class QWidget;
class Sale;

// F4 and F7: an invoice printed from the sale on the screen, once its
// customer carries what the invoice needs; the cashier is told what is
// missing or why nothing was printed. The invoice goes to `printers`.
class InvoicePrompt {
public:
    // Gives the invoice number right before the invoice is drawn, once the
    // printer, layout and lines are checked; nullopt stops the print.
    using TakeNumber = std::function<std::optional<QString>()>;

    // Asks "Kdv Dahil" or "Kdv Hariç" in a menu named `menuName`, then prints.
    static void printSales(const ProgramFolder& folder, PrinterService* printers, const Sale& sale,
                           const TakeNumber& takeNumber, const QString& menuName, QWidget* parent);
    static void printReturn(const ProgramFolder& folder, PrinterService* printers, const Sale& sale,
                            const TakeNumber& takeNumber);
};
