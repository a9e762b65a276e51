// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice/invoice_printing.h"
#include "invoice_preview.h"
#include "printing/printer_service.h"
#include "sample_sales.h"

#include <QFile>

// Every page document printed here is kept, call by call.
class KeptPrinters : public PrinterService {
public:
    explicit KeptPrinters(QList<CanvasPage>* pages) : m_pages(pages) {}
    QStringList printerNames() const override { return {}; }
    std::unique_ptr<ReceiptCanvas> open(const QString&, const QString&) override { return nullptr; }
    std::unique_ptr<PageCanvas> openPages(const QString&, const QString&, const QSizeF&) override
    {
        return std::make_unique<RecordedPages>(m_pages);
    }

private:
    QList<CanvasPage>* m_pages;
};

// The sample sale at a fixed moment, so two prints of it match.
inline InvoiceSource fixedSample()
{
    return SampleSales::demoSale(QDateTime(QDate(2026, 12, 11), QTime(10, 30)));
}

// What the till prints for the sample sale on the folder's sales invoice
// layout (its printer file names fatura.pdf, which needs no device).
inline QList<CanvasPage> tillPrint(const QString& folder, const InvoiceSource& source = fixedSample())
{
    QList<CanvasPage> pages;
    KeptPrinters printers(&pages);
    const InvoicePrinting printing{ProgramFolder(folder), &printers};
    const InvoicePrinting::Result result = printing.printSales(source, true, QString());
    if (!result.message().isEmpty())
        qWarning("%s", qPrintable(result.message()));
    return pages;
}

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The first text call of a page whose text is `text`, or an empty call.
inline CanvasCall textCall(const CanvasPage& page, const QString& text)
{
    for (const CanvasCall& c : page) {
        if (c.kind != CanvasCall::Line && c.text == text)
            return c;
    }
    return CanvasCall();
}
