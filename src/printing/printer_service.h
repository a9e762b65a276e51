// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/page_canvas.h"
#include "printing/receipt_canvas.h"

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>

// The installed printers by device name, and a canvas on one of them.
class PrinterService {
public:
    virtual ~PrinterService() = default;
    virtual QStringList printerNames() const = 0;
    virtual std::unique_ptr<ReceiptCanvas> open(const QString& printerName, const QString& documentName) = 0;
    // Whole pages of `pageMm` on the printer; nullptr when it cannot print pages.
    virtual std::unique_ptr<PageCanvas> openPages(const QString& printerName, const QString& documentName,
                                                  const QSizeF& pageMm)
    {
        Q_UNUSED(printerName);
        Q_UNUSED(documentName);
        Q_UNUSED(pageMm);
        return nullptr;
    }
};

// A printer name ending in ".pdf" (any letter case) names a PDF file to print
// into instead of a device; such a name needs no installed printer.
bool isPdfPrinterName(const QString& name);
// Whether `printers` can print on `name`: a PDF name always, any other name
// when it is one of the service's printers. False without a service.
bool isPrinterAvailable(const PrinterService* printers, const QString& name);
// The device name a printer name is printed on: a relative PDF name is taken
// from the program folder `dir`; other names stay as they are.
QString printerDevice(const QString& dir, const QString& name);
