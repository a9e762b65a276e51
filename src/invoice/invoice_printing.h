#pragma once

#include "config/program_folder.h"
#include "invoice/invoice_page_sets.h"

#include <QString>

class PrinterService;

// Prints sales and return invoices: chooses the layout and printer from the
// layout files, checks the printer, cuts the sale into page sets and prints
// every page set `kopya` (`iadekopya`) times, in one document.
class InvoicePrinting {
public:
    struct Result {
        enum Outcome { Printed, PrinterNotFound, Failed };
        Outcome outcome = Printed;
        QString error;
        // What the cashier is told; empty when the invoice was printed.
        QString message() const;
    };

    InvoicePrinting(ProgramFolder folder, PrinterService* printers);

    // What the cashier is told when the customer lacks what the invoice
    // needs (title, tax number, tax office and city for a sales invoice;
    // title and tax number for a return one); empty when nothing is missing.
    static QString missingCustomerMessage(InvoiceKind kind, const SaleCustomer& customer);

    // `kind` is the customer kind, which chooses the layout.
    Result printSales(const InvoiceSource& source, bool pricesWithVat, const QString& kind) const;
    Result printReturn(const InvoiceSource& source) const;

private:
    Result print(const InvoiceSource& source, InvoiceKind kind, bool pricesWithVat, const QString& selectionFile,
                 const QString& recordsKey, const QString& copiesKey) const;

    ProgramFolder m_folder;
    PrinterService* m_printers;
};
