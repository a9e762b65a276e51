// SPDX-License-Identifier: GPL-3.0-or-later
#include "printing/printer_service.h"

#include <QDir>

bool isPdfPrinterName(const QString& name)
{
    // Requiring more than 4 characters means ".pdf" on its own is not a PDF name.
    return name.size() > 4 && name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive);
}

bool isPrinterAvailable(const PrinterService* printers, const QString& name)
{
    return printers && (isPdfPrinterName(name) || printers->printerNames().contains(name));
}

QString printerDevice(const QString& dir, const QString& name)
{
    // absoluteFilePath leaves an absolute name unchanged.
    return isPdfPrinterName(name) ? QDir(dir).absoluteFilePath(name) : name;
}
