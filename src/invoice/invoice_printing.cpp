// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_printing.h"

#include "config/settings_store.h"
#include "invoice/invoice_layout.h"
#include "invoice/invoice_layout_files.h"
#include "invoice/invoice_renderer.h"
#include "printing/printer_service.h"

namespace {

// Document name given to every print job this class opens on the canvas.
const QString kDocumentName = QStringLiteral("TKM-ETA-FATURA");

// Wraps a load, build or canvas error as a Failed outcome, which message() shows under the "Hata
// Yeri:Fatura Yazdırma" heading.
InvoicePrinting::Result failed(const QString& error)
{
    return {InvoicePrinting::Result::Failed, error};
}

} // namespace

QString InvoicePrinting::Result::message() const
{
    // Printed and NotNumbered give no text, so nothing is shown. PrinterNotFound gets the "Yazıcı
    // Bulunamadı" heading, NoCopies shows its error as it is, and Failed falls through to the
    // general heading below.
    switch (outcome) {
    case Printed: return QString();
    case PrinterNotFound: return QStringLiteral("Yazıcı Bulunamadı\r\n") + error;
    case NoCopies: return error;
    case NotNumbered: return QString();
    case Failed: break;
    }
    return QStringLiteral("Hata Yeri:Fatura Yazdırma\r\n") + error;
}

// A return asks only for unvn and vno, while a sales invoice also needs vd and shr; any one of
// them empty gives the whole message.
QString InvoicePrinting::missingCustomerMessage(InvoiceKind kind, const SaleCustomer& c)
{
    if (kind == InvoiceKind::Return) {
        if (c.unvn.isEmpty() || c.vno.isEmpty())
            return QStringLiteral("İade Faturası İçin ünvanına Kişi İsmi.Vergi Numarasına TcKimlik Numarası "
                                  "Yazılması Gerekiyor...");
        return QString();
    }
    if (c.unvn.isEmpty() || c.vno.isEmpty() || c.vd.isEmpty() || c.shr.isEmpty())
        return QStringLiteral("Faturası Çıkıtıs İçin (Cari Ünvanı,Yetkili Adı,Vergi No,Vergi Dairesi,Adres,Şehir) "
                              "Bilgileri Gerekiyor...");
    return QString();
}

InvoicePrinting::InvoicePrinting(ProgramFolder folder, PrinterService* printers)
    : m_folder(std::move(folder)), m_printers(printers)
{
}

// The customer kind only picks the selection file; records per set and copies come from the
// "satir" and "kopya" settings.
InvoicePrinting::Result InvoicePrinting::printSales(const InvoiceSource& source, bool pricesWithVat,
                                                    const QString& kind) const
{
    return print(source, InvoiceKind::Sales, pricesWithVat, InvoiceLayoutFiles::salesSelectionFile(kind),
                 QStringLiteral("satir"), QStringLiteral("kopya"));
}

InvoicePrinting::Result InvoicePrinting::printReturn(const InvoiceSource& source) const
{
    // Returns are always printed with VAT-inclusive prices, from their own selection file and
    // settings keys.
    return print(source, InvoiceKind::Return, true, InvoiceLayoutFiles::returnSelectionFile(),
                 QStringLiteral("iadesatir"), QStringLiteral("iadekopya"));
}

InvoicePrinting::Result InvoicePrinting::print(const InvoiceSource& source, InvoiceKind kind, bool pricesWithVat,
                                               const QString& selectionFile, const QString& recordsKey,
                                               const QString& copiesKey) const
{
    // An empty layout path means the selection file gave nothing usable, so the message names that
    // file rather than the printer file.
    const InvoiceLayoutFiles::Choice choice = InvoiceLayoutFiles::resolve(m_folder, selectionFile);
    const QString selectionPath = m_folder.tsrmDefaultDir() + u'/' + selectionFile;
    if (choice.layoutPath.isEmpty())
        return {Result::PrinterNotFound, QStringLiteral("Fatura seçim dosyası okunamadı: ") + selectionPath};
    // The printer file path is built only for the messages below.
    const QString printerFile = choice.layoutPath + QStringLiteral(".aln");
    if (choice.printerName.isEmpty())
        return {Result::PrinterNotFound, QStringLiteral("Yazıcı dosyasında yazıcı adı yok veya dosya okunamadı: ")
                                             + printerFile};
    if (!isPrinterAvailable(m_printers, choice.printerName))
        return {Result::PrinterNotFound, QStringLiteral("\"") + choice.printerName
                                             + QStringLiteral("\" adlı yazıcı bu bilgisayarda yok (yazıcı dosyası: ")
                                             + printerFile + u')'};

    const SettingsStore store(m_folder);
    // Both settings count an empty or unreadable text as 1, so a missing copies setting still
    // prints once; a value of 0 stops here, before the layout is loaded or a number taken.
    const int recordsPerSet = InvoicePageSets::countSetting(store.param(recordsKey));
    const int copies = InvoicePageSets::countSetting(store.param(copiesKey));
    if (copies <= 0)
        return {Result::NoCopies, QStringLiteral("Fatura yazdırılmadı: kopya sayısı 0 (param.tkm, ") + copiesKey
                                      + QStringLiteral("). Ayarlardan kopya sayısını düzeltiniz.")};

    // Everything is read and checked before the first page is drawn, so a
    // bad layout or line never leaves half an invoice behind.
    InvoiceLayout layout;
    QString error;
    if (!InvoiceLayoutFormat::load(choice.layoutPath, &layout, &error))
        return failed(error);
    QList<InvoicePageSet> sets;
    if (!InvoicePageSets::build(source, kind, pricesWithVat, recordsPerSet, &sets, &error))
        return failed(error);
    // The number is asked for only after the layout and page sets are built, so a layout or line
    // error never takes one. It replaces the source's number in every record of every set.
    if (m_takeNumber) {
        const std::optional<QString> number = m_takeNumber();
        if (!number)
            return {Result::NotNumbered, QString()};
        for (InvoicePageSet& set : sets) {
            for (InvoiceRecord& record : set)
                record[FieldNumber] = *number;
        }
    }

    std::unique_ptr<PageCanvas> canvas = m_printers->openPages(printerDevice(m_folder.dir(), choice.printerName), kDocumentName,
                                                               layout.pageMm);
    // A null canvas means the printer could not start a document; by then the number has already
    // been taken.
    if (!canvas)
        return failed(QStringLiteral("Yazıcı sayfa yazdıramıyor: ") + choice.printerName);
    // Every copy of a page set carries the page numbers it has in the invoice,
    // out of the invoice's pages.
    InvoicePageInfo info;
    // The invoice's page count is summed once over the sets, not per copy: sets of 2 and 1 pages
    // give 3, whatever the copies.
    for (const InvoicePageSet& set : std::as_const(sets))
        info.pages += countInvoicePages(layout, set.size());
    info.pricesWithVat = pricesWithVat;
    info.priceNote = pricesWithVat ? QStringLiteral("Birim fiyatlara KDV dahildir.")
                                   : QStringLiteral("Birim fiyatlara KDV dahil değildir.");
    int pages = 0;
    info.firstPage = 1;
    for (const InvoicePageSet& set : std::as_const(sets)) {
        int setPages = 0;
        // Every copy draws the same set with the same info, so each returns the same page count
        // and carries the same page numbers. With 2 copies, the first set prints pages 1 and 2
        // twice, then the second set prints page 3 twice.
        for (int copy = 0; copy < copies; ++copy)
            setPages = renderInvoicePageSet(layout, set, *canvas, info);
        pages += setPages * copies;
        // Only one copy advances the page numbers, while pages counts every sheet drawn.
        info.firstPage += setPages;
    }
    // With no page drawn, finish is skipped and the default Printed result is returned.
    if (pages > 0 && !canvas->finish(&error))
        return failed(error);
    return {};
}
