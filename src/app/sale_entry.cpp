// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sale_entry.h"

#include "app/quantity_dialog.h"
#include "app/sale_tabs_widget.h"
#include "app/sales_header_widget.h"
#include "app/sound_player.h"
#include "customers/stock_search_window.h"
#include "sales/product_lookup.h"
#include "sales/sales_settings.h"
#include "shell/message.h"
#include "shell/numbers.h"

#include <QKeyEvent>
#include <QLineEdit>

// Both sound players are children of this object; they play the folder's found and not-found sound
// files.
SaleEntry::SaleEntry(ProgramFolder folder, const SalesSetup* setup, SalesHeaderWidget* header, SaleTabsWidget* tabs,
                     QWidget* window)
    : QObject(window), m_folder(std::move(folder)), m_setup(setup), m_header(header), m_tabs(tabs), m_window(window),
      m_foundSound(new SoundPlayer(m_folder.sndOn(), this)), m_notFoundSound(new SoundPlayer(m_folder.sndOff(), this))
{
    // Any change to the box's text, whether typed or cleared, stops the blinking.
    connect(m_header->barcodeBox(), &QLineEdit::textChanged, this, &SaleEntry::stopBlinking);
}

bool SaleEntry::handleBarcodeKey(const QKeyEvent* key)
{
    stopBlinking();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter is always consumed. With an empty box, or in delete mode, it does nothing more.
        if (!m_header->barcodeBox()->text().isEmpty() && !m_deleteMode)
            enterBarcode();
        return true;
    case Qt::Key_Delete:
        if (!m_deleteMode)
            armDeleteMode();
        // Delete returns false, so the box still handles the key itself; pressing it again while
        // the mode is armed changes nothing here.
        return false;
    default:
        return false;
    }
}

void SaleEntry::enterBarcode()
{
    Sale* s = m_tabs->activeSale();
    // With no active sale, the box keeps its text.
    if (!s)
        return;
    s->resetCash();
    const QString barcode = m_header->barcodeBox()->text();
    m_header->clearNotice(); // a new scan: the last sale or the last miss is over
    // A new lookup is built for each scan from the current price level and scale setup, so a
    // changed setting applies from the next scan on.
    const EntryOutcome outcome = ProductLookup(m_folder.urunDbs(), m_setup->priceLevel(), m_setup->scale)
                                     .enterBarcode(*s, barcode);
    // A store that cannot be read is said once, not left to look like unknown barcodes.
    if (outcome.kind == EntryOutcome::Failed && !m_productStoreFailureTold) {
        // The flag is cleared by any outcome other than Failed. For example, Failed, Failed,
        // Found, Failed shows the message on the first and the fourth scan.
        m_productStoreFailureTold = true;
        showMessage(QStringLiteral("Ürün veritabanı (URUN.dbs) açılamıyor veya ürün tablosu bulunamadı.\n"
                                   "Barkodlar bulunamayacak; lütfen yetkiliye haber veriniz..."),
                    MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    } else if (outcome.kind != EntryOutcome::Failed) {
        m_productStoreFailureTold = false;
    }
    afterEntry(outcome);
    // This runs after `afterEntry`, so the miss is shown with the box already emptied.
    if (outcome.kind == EntryOutcome::NotFound || outcome.kind == EntryOutcome::Failed)
        m_header->showNotFound(barcode.trimmed());
}

void SaleEntry::searchStock()
{
    // The flag is true only while the modal search window runs.
    m_searching = true;
    StockSearchWindow stock(m_folder, m_setup->priceLevel(), m_tabs->selectionColour(),
                            [this](const QString& code) { enterStockCode(code); }, m_window);
    // With this property set, `DialogScanGuard::watches` leaves this window, and the windows it
    // opens, alone.
    stock.setProperty("takesScans", true); // it searches by barcode itself
    // `exec` blocks, and each code picked in the window runs `enterStockCode` while it is still
    // open.
    stock.exec();
    m_searching = false;
    emit focusWanted();
}

void SaleEntry::enterStockCode(const QString& stockCode)
{
    Sale* s = m_tabs->activeSale();
    if (!s)
        return;
    m_header->clearNotice();
    const EntryOutcome outcome = ProductLookup(m_folder.urunDbs(), m_setup->priceLevel()).enterStockCode(*s, stockCode);
    // Only an unreachable store is told here; other failures are shown by the sound and the
    // blinking from `afterEntry`.
    if (outcome.kind == EntryOutcome::Failed && outcome.storeUnreachable)
        showMessage(QStringLiteral("Veritabanı Bağlantısı Kurulamadı..."), MsgTitle::Uyari, MsgIcon::Error, MsgButtons::Ok);
    afterEntry(outcome);
}

void SaleEntry::afterEntry(const EntryOutcome& outcome)
{
    // The sale shows its own changes; the box is emptied for the next scan.
    if (outcome.found && m_setup->beepsOnFound())
        m_foundSound->play();
    // The box is cleared before blinking starts, because clearing emits textChanged and that calls
    // `stopBlinking`; in the other order, the clear would stop the blinking it had just started.
    m_header->barcodeBox()->clear();
    if (outcome.kind == EntryOutcome::NotFound || outcome.kind == EntryOutcome::Failed) {
        if (m_setup->beepsOnNotFound())
            m_notFoundSound->play();
        startBlinking();
    }
    emit focusWanted();
}

bool SaleEntry::isBlinking() const
{
    return m_header->isBlinking();
}

void SaleEntry::startBlinking()
{
    // While delete mode is on, the header shows the delete mark, and blinking neither starts nor
    // stops.
    if (!m_deleteMode)
        m_header->startBlinking();
}

void SaleEntry::stopBlinking()
{
    if (!m_deleteMode)
        m_header->stopBlinking();
}

void SaleEntry::armDeleteMode()
{
    Sale* s = m_tabs->activeSale();
    // Delete on a missing or empty sale does not arm the mode.
    if (!s || s->isEmpty())
        return;
    // Blinking is stopped before `m_deleteMode` is set, because `stopBlinking` does nothing once
    // the mode is on.
    stopBlinking();
    m_header->setDeleteMarked(true);
    m_deleteMode = true;
}

void SaleEntry::leaveDeleteMode()
{
    m_header->setDeleteMarked(false);
    m_deleteMode = false;
}

void SaleEntry::deleteSelectedLine()
{
    Sale* s = m_tabs->activeSale();
    // The question is asked only when there are lines; `leaveDeleteMode` runs whatever the answer,
    // even with no sale.
    if (s && !s->isEmpty()
        && askBeforeDeleting(QStringLiteral("Kaydi Silmek Istediginize Eminmisiniz...?"))) {
        if (s->removeSelected())
            m_header->barcodeBox()->clear();
    }
    leaveDeleteMode();
}

void SaleEntry::editQuantity()
{
    Sale* s = m_tabs->activeSale();
    // A negative `selected()` means no line is selected, and the dialog is not opened.
    if (!s || s->isEmpty() || s->selected() < 0)
        return;
    QuantityDialog dialog(s->cell(s->selected(), ColQuantity), s->cell(s->selected(), ColName), m_window);
    // A cancelled dialog skips `setQuantity`, and the message appears only when `setQuantity`
    // returns true.
    if (dialog.exec() == QDialog::Accepted && s->setQuantity(dialog.quantity()))
        showMessage(QStringLiteral("Miktar değiştiği için etiket fiyatı artık geçerli değil: "
                                   "satır tutarı miktar × birim fiyat olarak yeniden hesaplandı."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    // The box is cleared whether the dialog was accepted or not.
    m_header->barcodeBox()->clear();
    emit focusWanted();
}
