#pragma once

#include "config/setting_text.h"
#include "config/settings_store.h"
#include "records/page_canvas.h"
#include "sales/sale_model.h"

#include <QDateTime>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>

// Where a receipt is drawn: a page measured in millimetres with a current
// line, the way a roll printer is driven. The real one prints through the
// system's printing service; tests render to PDF.
class ReceiptCanvas {
public:
    virtual ~ReceiptCanvas() = default;
    // An empty name keeps the font name in force.
    virtual void setFont(const QString& name, int pointSize, bool bold) = 0;
    virtual double textWidthMm(const QString& text) const = 0;
    virtual double lineY() const = 0;
    virtual void setLineY(double mm) = 0;
    // Prints at x on the current line, then moves to the next line.
    virtual void printLine(double xMm, const QString& text) = 0;
    // What is printed from beginRow() to endRow() stays on one page.
    virtual void beginRow() {}
    virtual void endRow() {}
    // Sends the document to the printer.
    virtual void endDocument() = 0;
};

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
// The service the program prints through; the program installs the real one.
PrinterService* printerService();
void setPrinterService(PrinterService* service);

// A printer name ending in ".pdf" (any letter case) names a PDF file to print
// into instead of a device; such a name needs no installed printer.
bool isPdfPrinterName(const QString& name);
// Whether `printers` can print on `name`: a PDF name always, any other name
// when it is one of the service's printers. False without a service.
bool isPrinterAvailable(const PrinterService* printers, const QString& name);
// The device name a printer name is printed on: a relative PDF name is taken
// from the program folder `dir`; other names stay as they are.
QString printerDevice(const QString& dir, const QString& name);

// Word wrapping at a width in millimetres: the lines a text box of that
// width would show. An empty text is one empty line.
QStringList wrapText(const QString& text, double widthMm, const std::function<double(const QString&)>& measure);

// The marked-up form of wrapped lines: each line preceded by "<\?\>", then
// "<\?\>", "<\?\>" and the count framed by "<*say*>".
QString wrappedLinesText(const QStringList& lines);

// What a receipt shows besides the layout.
struct ReceiptData {
    QString fisno;
    QDateTime when;
    QList<SaleLine> lines;
    QString sttop, kdvtop, gentop, para, prust;
    QString cashierCode, cashierName;
};

// The whole receipt from the layout store's texts, drawn on the canvas.
void printReceipt(ReceiptCanvas& canvas, const ReceiptLayoutSettings& layout, const ReceiptData& data);
