// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "printing/printer_service.h"

#include <QStringList>

// Receipts printed through Qt's printing: the installed printers (CUPS on
// Linux), or PDF files for tests and for trying layouts.
class SystemPrinters : public PrinterService {
public:
    QStringList printerNames() const override;
    std::unique_ptr<ReceiptCanvas> open(const QString& printerName, const QString& documentName) override;
    // A printer name ending in ".pdf" (any letter case) is the PDF file written.
    std::unique_ptr<PageCanvas> openPages(const QString& printerName, const QString& documentName,
                                          const QSizeF& pageMm) override;
};

// Printers of the given names that write each document to `pdfPath`.
class PdfPrinters : public PrinterService {
public:
    PdfPrinters(QStringList names, QString pdfPath) : m_names(std::move(names)), m_path(std::move(pdfPath)) {}
    QStringList printerNames() const override { return m_names; }
    std::unique_ptr<ReceiptCanvas> open(const QString& printerName, const QString& documentName) override;
    std::unique_ptr<PageCanvas> openPages(const QString& printerName, const QString& documentName,
                                          const QSizeF& pageMm) override;
    int documents() const { return m_documents; }

private:
    QStringList m_names;
    QString m_path;
    int m_documents = 0;
};

// Roll paper: 80 mm wide, one page as long as the receipt and a little
// paper fed on for the tear-off. Only a receipt longer than a PDF page may be
// (200 inches) goes on over further pages.
inline constexpr double kReceiptWidthMm = 80;
inline constexpr double kReceiptFeedMm = 10;
inline constexpr double kRollLongestPageMm = 5000;
