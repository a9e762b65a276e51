// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "invoice/invoice_page_sets.h"

#include <QString>

#include <functional>
#include <optional>

class PrinterService;

// Prints sales and return invoices: chooses the layout and printer from the
// layout files, checks the printer, cuts the sale into page sets and prints
// every page set `kopya` (`iadekopya`) times, in one document.
class InvoicePrinting {
public:
    struct Result {
        // NoCopies: the copies setting is 0, nothing was printed. NotNumbered:
        // no invoice number could be taken (the cashier was told why).
        enum Outcome { Printed, PrinterNotFound, Failed, NoCopies, NotNumbered };
        Outcome outcome = Printed;
        QString error; // the reason; for a missing printer, which printer and file
        // What the cashier is told; empty when the invoice was printed.
        QString message() const;
    };

    InvoicePrinting(ProgramFolder folder, PrinterService* printers);

    // What the cashier is told when the customer lacks what the invoice
    // needs (title, tax number, tax office and city for a sales invoice;
    // title and tax number for a return one); empty when nothing is missing.
    static QString missingCustomerMessage(InvoiceKind kind, const SaleCustomer& customer);

    // Gives the invoice number once everything is checked, right before the
    // first page is drawn; nullopt stops the print. Without it the source's
    // number is printed.
    using TakeNumber = std::function<std::optional<QString>()>;
    void setNumberTaker(TakeNumber take) { m_takeNumber = std::move(take); }

    // `kind` is the customer kind, which chooses the layout.
    Result printSales(const InvoiceSource& source, bool pricesWithVat, const QString& kind) const;
    Result printReturn(const InvoiceSource& source) const;

private:
    Result print(const InvoiceSource& source, InvoiceKind kind, bool pricesWithVat, const QString& selectionFile,
                 const QString& recordsKey, const QString& copiesKey) const;

    ProgramFolder m_folder;
    PrinterService* m_printers;
    TakeNumber m_takeNumber;
};
