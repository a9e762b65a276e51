// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QObject>

class QKeyEvent;
class QWidget;
class SaleTabsWidget;
class SalesHeaderWidget;
class SoundPlayer;
struct EntryOutcome;
struct SalesSetup;

// Puts lines into the active sale and takes them out: a scanned barcode or
// a stock code chosen in the stock search, through the product lookup, with
// the sounds and the barcode box blinking on a miss; the quantity dialog;
// the two-step delete (Delete marks the box, the routed key asks and deletes).
class SaleEntry : public QObject {
    Q_OBJECT
public:
    // `setup` belongs to the window and is read at every entry; `window` parents the dialogs.
    SaleEntry(ProgramFolder folder, const SalesSetup* setup, SalesHeaderWidget* header, SaleTabsWidget* tabs,
              QWidget* window);

    bool deleteMode() const { return m_deleteMode; }
    // True while the stock search window is open; it may still add lines.
    bool searching() const { return m_searching; }
    bool isBlinking() const;

    // A key pressed in the barcode box; true when it was used up.
    bool handleBarcodeKey(const QKeyEvent* key);
    // F6: the stock search window; a chosen product goes into the active sale.
    void searchStock();
    void stopBlinking();
    void leaveDeleteMode();
    // After the question: the selected line out of the active sale.
    void deleteSelectedLine();
    void editQuantity();

signals:
    // The barcode box should have the focus again.
    void focusWanted();

private:
    void enterBarcode();
    void enterStockCode(const QString& stockCode);
    void afterEntry(const EntryOutcome& outcome);
    void startBlinking();
    void armDeleteMode();

    ProgramFolder m_folder;
    const SalesSetup* m_setup;
    SalesHeaderWidget* m_header;
    SaleTabsWidget* m_tabs;
    QWidget* m_window;
    SoundPlayer* m_foundSound;
    SoundPlayer* m_notFoundSound;
    bool m_deleteMode = false;
    bool m_searching = false;
    bool m_productStoreFailureTold = false;
};
