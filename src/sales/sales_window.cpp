/*
 * Builds and drives the cashier's sales window. The constructor creates two usable sales and a
 * disabled third page, the header with the barcode box, the register controller, the exchange
 * scheduler, two sounds and two timers. It then reads the settings, finishes or takes back an
 * interrupted save, and runs the first exchange. An application-wide event filter sees key presses
 * and clicks; keys go through routeKey into runCommand, and otherwise Enter and Delete in the
 * barcode box take the barcode path, which looks up products, plays sounds and blinks on a miss.
 * Sales are recorded through saveSale, recordWithDialog or the register's signals into
 * SaleRecorder, and clearAfterSave resets the sale and starts the copies.
 */
#include "sales/sales_window.h"

#include "cashbook/cash_book_window.h"
#include "config/admin_login_dialog.h"
#include "config/settings_events.h"
#include "config/settings_login_dialog.h"
#include "customers/customer_list_window.h"
#include "customers/staff_window.h"
#include "customers/stock_search_index.h"
#include "customers/stock_search_window.h"
#include "invoice/invoice_printing.h"
#include "records/daily_totals_window.h"
#include "records/exchange_scheduler.h"
#include "records/receipt.h"
#include "register/register_controller.h"
#include "register/register_settings_window.h"
#include "sales/product_lookup.h"
#include "sales/quantity_dialog.h"
#include "sales/sale_recorder.h"
#include "sales/sales_header_widget.h"
#include "sales/sales_settings.h"
#include "sales/sales_status_bar.h"
#include "sales/sound_player.h"
#include "shell/clock.h"
#include "shell/host_connection.h"
#include "shell/line_edit_helpers.h"
#include "shell/message.h"
#include "shell/numbers.h"
#include "shell/programs.h"
#include "shell/version.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Count of sales windows constructed and not yet closed, read by isOpen. The constructor raises
// it; it falls only when closeEvent accepts the close.
int openWindows = 0;

// Only an outcome other than Printed reaches the user; a successful print shows nothing.
void showInvoicePrint(const InvoicePrinting::Result& result)
{
    if (result.outcome != InvoicePrinting::Result::Printed)
        mesajgoster(result.message(), MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
}

// Turns a stored colour number into an opaque QColor through rgbOf, for the colours that salesLook
// returns.
QColor fromNumber(int n)
{
    const Rgb c = rgbOf(n);
    return QColor(c.red, c.green, c.blue);
}

// The timer is parented to the given object so it is destroyed with it; the caller still has to
// connect it and start it.
QTimer* makeTimer(QObject* parent, int ms, bool singleShot)
{
    auto* t = new QTimer(parent);
    t->setInterval(ms);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

SalesWindow::SalesWindow(ProgramFolder folder, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(folder)), m_store(m_folder)
{
    setObjectName(QStringLiteral("stfatura"));
    setWindowTitle(programCaption());
    setAttribute(Qt::WA_DeleteOnClose);

    // The lists behind tabs 0 and 1 sit in m_sales at the same index as their tab, which sale()
    // and activeSale() rely on. m_reduced backs only the third page, so sale(2) is null and
    // commands there find no sale.
    m_sales[0] = new SaleTab(SaleList::L1, this);
    m_sales[1] = new SaleTab(SaleList::L11, this);
    m_reduced = new SaleTab(SaleList::L13, this);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("govde"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    m_header = new SalesHeaderWidget(central);
    layout->addWidget(m_header);
    // A change of the barcode text stops the header's blinking; stopBlinking leaves it alone while
    // delete mode is on.
    connect(barcodeBox(), &QLineEdit::textChanged, this, &SalesWindow::stopBlinking);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tb1"));
    for (int i = 0; i < 3; ++i) {
        // Pages 0 and 1 get m_sales[i] and page 2 gets m_reduced. Every page's signals reach the
        // same window slots, and those slots act on the current tab's sale.
        auto* page = new SaleTabWidget(i, i < 2 ? m_sales[static_cast<size_t>(i)] : m_reduced, m_tabs);
        m_pages[static_cast<size_t>(i)] = page;
        m_tabs->addTab(page, i == 0 ? QStringLiteral("               SATIŞ1               ") : QString());
        connect(page, &SaleTabWidget::commandClicked, this, &SalesWindow::runCommand);
        connect(page, &SaleTabWidget::customerCleared, this, &SalesWindow::clearCustomer);
        connect(page, &SaleTabWidget::newEdocClicked, this, &SalesWindow::setNewEdocCustomer);
        connect(page, &SaleTabWidget::rowPressed, this, &SalesWindow::focusBarcode);
    }
    // Tabs 1 and 2 start disabled, so only the first sale can be reached from the tab strip.
    m_tabs->setTabEnabled(1, false);
    m_tabs->setTabEnabled(2, false);
    // With NoFocus, a click on the tab strip does not take the focus from the barcode box.
    m_tabs->setFocusPolicy(Qt::NoFocus);
    // Leaving delete mode on a tab change keeps a mode armed on one sale from acting on another;
    // the focus then goes back to the barcode box.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        leaveDeleteMode();
        focusBarcode();
    });
    // The bridge starts with the window; the payment panel takes the tabs' place while open.
    m_register = new RegisterController(m_folder, this);
    // hostPanel wraps the tab widget, and stretch 1 gives it the height left under the header.
    layout->addWidget(m_register->hostPanel(m_tabs), 1);
    setCentralWidget(central);
    connect(m_header->connectRegisterButton(), &QPushButton::clicked, m_register, &RegisterController::connectRegister);
    connect(m_header->resendReceiptButton(), &QPushButton::clicked, m_register, &RegisterController::resendLastReceipt);
    connect(m_register, &RegisterController::pairingShown, m_header, &SalesHeaderWidget::setPairingStatus);
    // The register's record requests come back here to be recorded in the current sale, with or
    // without the register.
    connect(m_register, &RegisterController::recordRequested, this, &SalesWindow::recordRegisterSale);
    connect(m_register, &RegisterController::recordWithoutRegisterRequested, this, &SalesWindow::payWithoutRegister);
    connect(m_register, &RegisterController::windowEnabled, this, &SalesWindow::focusBarcode);
    // saveSale leaves receipt mode on while a paired register holds the sale; closing the panel is
    // one of the places that turns it off.
    connect(m_register, &RegisterController::panelClosed, this, [this] {
        m_receiptMode = false;
        focusBarcode();
    });

    auto* menu = menuBar()->addMenu(QStringLiteral("Menu"));
    menu->addAction(QStringLiteral("Ayarlar"), this, &SalesWindow::openSettingsLogin);
    menu->addAction(QStringLiteral("Yazdırma Tasarımı"), this, [this] {
        // The external program is started from the program folder; no result is checked.
        Programs::start(m_folder.file(QStringLiteral("TKmEtiket.exe")));
    });
    menu->addAction(QStringLiteral("Pos Yazarkasa Ayarları"), this, &SalesWindow::openRegisterSettings);

    m_statusBar = new SalesStatusBar(this);
    setStatusBar(m_statusBar);

    m_exchange = new ExchangeScheduler(m_folder, this);
    // The scheduler gets saleOpen as its check and a store job that rebuilds the stock search
    // index from the urun store path taken now.
    m_exchange->setSaleOpenCheck([this] { return saleOpen(); });
    m_exchange->setStoreWork([urun = m_folder.urunDbs()] { StockSearchIndex::refresh(urun, nullptr); });
    connect(m_exchange, &ExchangeScheduler::statusChanged, this, &SalesWindow::showExchangeStatus);
    // While swapping, the whole window is disabled, so no key or click reaches a sale; afterwards
    // the focus goes back to the barcode box.
    connect(m_exchange, &ExchangeScheduler::swapping, this, [this](bool on) {
        setEnabled(!on);
        if (!on)
            focusBarcode();
    });
    m_foundSound = new SoundPlayer(m_folder.sndOn(), this);
    m_notFoundSound = new SoundPlayer(m_folder.sndOff(), this);

    // A 100 ms single-shot timer puts the focus on the barcode box once the window is up. A 60000
    // ms repeating timer runs the exchange every minute.
    m_focusTimer = makeTimer(this, 100, true);
    m_updateTimer = makeTimer(this, 60000, false);
    connect(m_focusTimer, &QTimer::timeout, this, &SalesWindow::focusBarcode);
    connect(m_updateTimer, &QTimer::timeout, this, &SalesWindow::runExchange);

    // Opening, in order; a step that fails leaves the designed values.
    Programs::start(m_folder.file(QStringLiteral("vpn/varira.exe")));
    m_tabs->setCurrentIndex(0);
    ++openWindows;
    // The column widths are read before the settings, from their own olcu key.
    restoreColumnWidths();
    loadSettings();
    // Every later settings save reruns loadSettings, which also rereads the params and the receipt
    // layout and shows the invoice number again.
    connect(SettingsEvents::instance(), &SettingsEvents::saved, this, &SalesWindow::loadSettings);
    // A save that a crash interrupted is finished or taken back first.
    QString repairError;
    // On failure the error text filled in by repairInterruptedSave is shown, and the window still
    // opens.
    if (!Checkout(m_folder, m_registerName).repairInterruptedSave(&repairError))
        mesajgoster(repairError, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    // This is the first exchange run; m_updateTimer repeats it each minute once it starts below.
    runExchange();

    // An application-wide filter sees events of every window; eventFilter keeps only those whose
    // top-level window is this one. The destructor removes it.
    qApp->installEventFilter(this);
    m_focusTimer->start();
    m_updateTimer->start();
}

SalesWindow::~SalesWindow()
{
    // Removing the application-wide filter keeps events from reaching a destroyed window.
    qApp->removeEventFilter(this);
}

bool SalesWindow::isOpen()
{
    // The count is static and covers every instance.
    return openWindows > 0;
}

QLineEdit* SalesWindow::barcodeBox() const
{
    return m_header->barcodeBox();
}

SaleTab* SalesWindow::activeSale() const
{
    // The current index goes through sale(), so tab 2 and an index of -1 both give null.
    return sale(m_tabs->currentIndex());
}

bool SalesWindow::saleOpen() const
{
    // A line in either usable sale counts as a sale in progress, and so does an open customer or
    // stock search window.
    return !m_sales[0]->isEmpty() || !m_sales[1]->isEmpty() || m_searchWindowOpen;
}

void SalesWindow::loadSettings()
{
    // Only the listed keys are read into m_settings. The olcu column widths are read and written
    // on their own by restoreColumnWidths and storeColumnWidths.
    m_store.read(m_settings, {QStringLiteral("ses"), QStringLiteral("yazici"), QStringLiteral("per"),
                              QStringLiteral("liste"), QStringLiteral("stok")});

    // The window's current font, not bold, is passed as the designed font, so salesLook falls back
    // to it for a missing or unreadable stored font.
    const SalesLook look = salesLook(m_settings, FontStyle{font().family(), font().pointSize(), false});
    // Full screen only turns the frameless flag on; a later reload with it off leaves the flag
    // set. The flag check skips a hide and show on each reload once it is set.
    if (look.fullScreen && !(windowFlags() & Qt::FramelessWindowHint)) {
        // Changing the flags hides a shown window; a reload keeps it up.
        const bool shown = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, true);
        if (shown)
            show();
    }
    // When no selection colour is stored, m_selectionColour keeps its previous value; it is also
    // handed to the customer and stock search windows.
    if (look.selection)
        m_selectionColour = fromNumber(*look.selection);
    ListLook list;
    list.font = QFont(look.font.name, look.font.size);
    list.font.setBold(look.font.bold);
    if (look.textColor)
        list.text = fromNumber(*look.textColor);
    if (look.background)
        list.background = fromNumber(*look.background);
    list.selection = m_selectionColour;
    // Only pages 0 and 1 get the list look; page 2 keeps its designed look.
    m_pages[0]->applyLook(list);
    m_pages[1]->applyLook(list);
    if (look.title)
        m_header->setTitle(*look.title);

    // The invoice number is shown last because it reads the store and the active sale's customer
    // tag.
    m_store.read(m_receipt);
    loadParams();
    showInvoiceNumber();
}

void SalesWindow::openSettingsLogin()
{
    SettingsLoginDialog::showLogin(m_folder, this);
}

void SalesWindow::loadParams()
{
    // The params are read into a local copy, then kept in m_params. The register name goes to the
    // header and, with the tkmgen and tkmposfis folders, to the exchange scheduler.
    ParamSettings p;
    m_store.read(p);
    m_params = p;
    m_scale = ScaleSettings::read(m_folder.paramTkm());
    m_registerName = p.kasa;
    m_header->setRegisterName(m_registerName);
    m_exchange->setFolders(m_registerName, p.tkmgen, p.tkmposfis);
    // The grid is set only when truthValue recognises listegrid: "1", "-1" or "True" shows it, "0"
    // or "False" hides it, and any other text leaves the grid as it is.
    if (const auto grid = truthValue(p.listegrid)) {
        fields(0).list->setShowGrid(*grid);
        fields(1).list->setShowGrid(*grid);
    }
    // With a stored fisnolaritarih other than today, the box starts at "0001".
    m_header->receiptNumberBox()->setText(openingReceiptNumber(p, Clock::today()));
}

void SalesWindow::restoreColumnWidths()
{
    WorkstationSettings s;
    m_store.read(s, {QStringLiteral("olcu")});
    // parseColumnWidths gives an optional width per column, and the same list goes to all three
    // pages.
    const QList<std::optional<int>> widths = parseColumnWidths(s.olcu);
    for (SaleTabWidget* page : m_pages)
        page->setColumnWidthsTwips(widths);
}

void SalesWindow::storeColumnWidths()
{
    WorkstationSettings s;
    // Only page 0's widths are saved; at the next opening restoreColumnWidths gives them to every
    // page.
    s.olcu = columnWidthsText(m_pages[0]->columnWidthsTwips());
    m_store.write(s, {QStringLiteral("olcu")});
}

void SalesWindow::closeEvent(QCloseEvent* event)
{
    // Names each sale that still has lines; with both filled, " (SATIS1) (SATIS2)" comes before
    // the question.
    QString prefix;
    if (!m_sales[0]->isEmpty())
        prefix += QStringLiteral(" (SATIS1)");
    if (!m_sales[1]->isEmpty())
        prefix += QStringLiteral(" (SATIS2)");
    if (!prefix.isEmpty()
        && !mesajgoster(prefix + QStringLiteral("  LİSTESİNDE ÜRÜN BULUNUYOR KAPATIRSANIZ TÜM ÜRÜNLER SİLİNECEKTİR. "
                                                "YİNEDE KAPATMAK İSTİYORMUSUNUZ...?"),
                        MsgTitle::Uyari, MsgIcon::Error, MsgButtons::YesNo)) {
        // Answering no keeps the window open. Neither the column widths nor the window count
        // change.
        event->ignore();
        return;
    }
    storeColumnWidths();
    --openWindows;
    event->accept();
}

bool SalesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: only keys and clicks matter.
    const QEvent::Type type = event->type();
    // Only key presses and mouse presses or double clicks go further. Returning false lets Qt
    // deliver the event as usual.
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    // Events of other top-level windows, including the modal dialogs this window opens, are left
    // alone.
    if (!widget || widget->window() != this)
        return false;

    // Clicks are never consumed; a click in the barcode box only stops the blinking.
    if (type != QEvent::KeyPress) {
        if (watched == barcodeBox())
            stopBlinking(); // a click in the box stops the blinking
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    // The context carries the tab and delete mode, and the register controller adds its own part
    // through describeKeys before routing.
    KeyContext context;
    context.tab = m_tabs->currentIndex();
    context.deleteMode = m_deleteMode;
    m_register->describeKeys(context);
    // A routed command consumes the key, so the focused widget never sees it. Routing comes before
    // the payment-mode check, so command keys still work while the panel is open.
    if (const auto command = routeKey(key->key(), key->modifiers(), context)) {
        runCommand(*command);
        return true;
    }
    // The sale on the register must not change under it: no scans while the panel is open.
    if (context.paymentMode)
        return false;
    // The return value of handleBarcodeKey decides whether the box itself still gets the key.
    if (watched == barcodeBox())
        return handleBarcodeKey(key);
    // Enter elsewhere is offered to each page in turn, and the first page that handles it consumes
    // it. A Payment result sends the focus back to the barcode box.
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
        for (SaleTabWidget* page : m_pages) {
            const SaleTabWidget::EnterResult result = page->handleEnter(watched);
            if (result == SaleTabWidget::EnterResult::Payment)
                focusBarcode();
            if (result != SaleTabWidget::EnterResult::None)
                return true;
        }
    }
    return false;
}

bool SalesWindow::handleBarcodeKey(QKeyEvent* key)
{
    stopBlinking();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter with an empty box or in delete mode does nothing, but it is still consumed, so the
        // box never gets it.
        if (!barcodeBox()->text().isEmpty() && !m_deleteMode)
            enterBarcode();
        return true;
    case Qt::Key_Delete:
        // Delete arms delete mode and returns false, so the box still gets the key.
        if (!m_deleteMode)
            armDeleteMode();
        return false;
    default:
        return false;
    }
}

void SalesWindow::runCommand(SalesCommand command)
{
    // Each command calls one method; the payment-panel commands from CancelRegisterReceipt to
    // PayReturn go to the register controller unchanged.
    switch (command) {
    case SalesCommand::FocusBarcode: focusBarcode(); break;
    case SalesCommand::ReceiptSave: saveSale(true); break;
    case SalesCommand::Quantity: editQuantity(); break;
    case SalesCommand::InvoicePrint: checkInvoiceCustomer(); break;
    case SalesCommand::InvoiceSave: saveSale(false); break;
    case SalesCommand::CashShare: editPayment(SaleTabWidget::PaymentField::Cash); break;
    case SalesCommand::CardShare: editPayment(SaleTabWidget::PaymentField::Card); break;
    case SalesCommand::CashHandedOver: editPayment(SaleTabWidget::PaymentField::HandedOver); break;
    case SalesCommand::ReturnInvoicePrint: checkReturnInvoiceCustomer(); break;
    case SalesCommand::ReturnSave: saveReturn(); break;
    case SalesCommand::SelectUp:
    case SalesCommand::SelectDown:
        // On tab 2 activeSale is null, so the selection does not move.
        if (SaleTab* s = activeSale())
            s->moveSelection(command == SalesCommand::SelectUp); // the page repaints the band
        break;
    case SalesCommand::LeaveDeleteMode: leaveDeleteMode(); break;
    case SalesCommand::DeleteLine:
        // resetCash runs on both usable sales, not only the active one, before the line is
        // deleted.
        for (SaleTab* s : m_sales)
            s->resetCash();
        deleteSelectedLine();
        break;
    case SalesCommand::ForcedReceipt: printReceiptNow(); break;
    case SalesCommand::CopyPosFile: m_exchange->copyPosFile(); break;
    case SalesCommand::CashBook:
        // The cash book opens at the address from the params and blocks until it returns.
        CashBookWindow::run(m_folder, m_params.kasadefterip, this);
        focusBarcode();
        break;
    case SalesCommand::Administrator: openDailyTotals(); break;
    case SalesCommand::CustomerWindow: openCustomerWindow(); break;
    case SalesCommand::StockSearch: openStockSearch(); break;
    case SalesCommand::ConnectRegister: m_register->connectRegister(); break;
    case SalesCommand::StaffSelection: chooseCashier(); break;
    case SalesCommand::CancelRegisterReceipt:
    case SalesCommand::PayCash:
    case SalesCommand::PosSale:
    case SalesCommand::PosCash:
    case SalesCommand::Bank1:
    case SalesCommand::Bank2:
    case SalesCommand::Bank3:
    case SalesCommand::PayReturn: m_register->runCommand(command); break;
    default:
        break; // commands of windows the till does not have yet
    }
}

void SalesWindow::enterBarcode()
{
    SaleTab* s = activeSale();
    if (!s)
        return;
    // Unlike enterStockCode, the barcode path resets the sale's cash first and hands m_scale to
    // the lookup.
    s->resetCash();
    const EntryOutcome outcome = ProductLookup(m_folder.urunDbs(), m_params.fytno, m_scale).enterBarcode(*s, barcodeBox()->text());
    // A store that cannot be read is said once, not left to look like unknown barcodes.
    if (outcome.kind == EntryOutcome::Failed && !m_productStoreFailureTold) {
        m_productStoreFailureTold = true;
        mesajgoster(QStringLiteral("Ürün veritabanı (URUN.dbs) açılamıyor veya ürün tablosu bulunamadı.\n"
                                   "Barkodlar bulunamayacak; lütfen yetkiliye haber veriniz..."),
                    MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    } else if (outcome.kind != EntryOutcome::Failed) {
        m_productStoreFailureTold = false;
    }
    afterEntry(outcome);
}

void SalesWindow::enterStockCode(const QString& stockCode)
{
    SaleTab* s = activeSale();
    if (!s)
        return;
    const EntryOutcome outcome = ProductLookup(m_folder.urunDbs(), m_params.fytno).enterStockCode(*s, stockCode);
    // The stock-code path shows its message on every unreachable-store failure, with no once-only
    // flag.
    if (outcome.kind == EntryOutcome::Failed && outcome.storeUnreachable)
        mesajgoster(QStringLiteral("Veritabanı Bağlantısı Kurulamadı..."), MsgTitle::Uyari, MsgIcon::Error, MsgButtons::Ok);
    afterEntry(outcome);
}

void SalesWindow::afterEntry(const EntryOutcome& outcome)
{
    // The sale shows its own changes; the box is emptied for the next scan.
    if (outcome.found && isOn(m_settings.bulses))
        m_foundSound->play();
    // The box is emptied in every case, so a barcode that was not found is not left there to edit.
    barcodeBox()->clear();
    // A Failed lookup is treated like a barcode that was not found, with the same sound and
    // blinking.
    if (outcome.kind == EntryOutcome::NotFound || outcome.kind == EntryOutcome::Failed) {
        if (isOn(m_settings.bulmases))
            m_notFoundSound->play();
        startBlinking();
    }
    focusBarcode();
}

bool SalesWindow::isBlinking() const
{
    return m_header->isBlinking();
}

void SalesWindow::startBlinking()
{
    // Blinking neither starts nor stops while delete mode is on.
    if (!m_deleteMode)
        m_header->startBlinking();
}

void SalesWindow::stopBlinking()
{
    if (!m_deleteMode)
        m_header->stopBlinking();
}

void SalesWindow::armDeleteMode()
{
    SaleTab* s = activeSale();
    // Delete mode is armed only on a non-empty active sale.
    if (!s || s->isEmpty())
        return;
    // stopBlinking must run before m_deleteMode is set, because it does nothing once delete mode
    // is on.
    stopBlinking();
    m_header->setDeleteMarked(true);
    m_deleteMode = true;
}

void SalesWindow::leaveDeleteMode()
{
    m_header->setDeleteMarked(false);
    m_deleteMode = false;
}

void SalesWindow::deleteSelectedLine()
{
    SaleTab* s = activeSale();
    // Confirmation is asked only for a non-empty sale. The box is cleared only when removeSelected
    // reports a removal, and delete mode is left in every case, also after No.
    if (s && !s->isEmpty()
        && mesajgoster(QStringLiteral("Kaydi Silmek Istediginize Eminmisiniz...?"), MsgTitle::Dikkat, MsgIcon::Warning,
                       MsgButtons::YesNo)) {
        if (s->removeSelected())
            barcodeBox()->clear();
    }
    leaveDeleteMode();
}

void SalesWindow::editQuantity()
{
    SaleTab* s = activeSale();
    // A selected() below zero means no row is selected, and the dialog is not opened.
    if (!s || s->isEmpty() || s->selected() < 0)
        return;
    // The dialog starts from the quantity cell of the selected row.
    QuantityDialog dialog(s->cell(s->selected(), ColMiktar), this);
    if (dialog.exec() == QDialog::Accepted)
        s->setQuantity(dialog.quantity());
    barcodeBox()->clear();
    focusBarcode();
}

void SalesWindow::focusBarcode()
{
    // After a modal dialog the window may not have been activated again yet.
    if (!isActiveWindow() && isVisible() && !QApplication::activeModalWidget())
        activateWindow();
    // While the payment panel is open its fields keep the focus.
    if (!m_register->panelOpen())
        barcodeBox()->setFocus();
}

void SalesWindow::editPayment(SaleTabWidget::PaymentField field)
{
    // The sale() guard makes tab 2, where it is null, do nothing before the current page edits its
    // payment field.
    if (sale(m_tabs->currentIndex()))
        m_pages[static_cast<size_t>(m_tabs->currentIndex())]->editPayment(field);
}

void SalesWindow::clearCustomer()
{
    if (SaleTab* s = activeSale()) {
        s->setCustomer(SaleCustomer{}); // the new e-document box keeps its state
        // The invoice number is shown again because it depends on the customer's tag.
        showInvoiceNumber();
    }
}

void SalesWindow::setNewEdocCustomer(bool ticked)
{
    SaleTab* s = activeSale();
    if (!s)
        return;
    // Ticked: a new customer for an electronic document, under the code of the settings.
    SaleCustomer customer;
    // Unticked gives an empty customer; ticked gives the e-document customer code from the store
    // with tag "3", which showInvoiceNumber then reads.
    if (ticked) {
        customer.ckod = m_store.edocCustomerCode();
        customer.tag = QStringLiteral("3");
    }
    s->setCustomer(customer);
    showInvoiceNumber();
}

void SalesWindow::checkInvoiceCustomer()
{
    SaleTab* s = activeSale();
    if (!s || s->isEmpty())
        return;
    const SaleCustomer& c = s->customer;
    // Printing needs unvn, vno, vd and shr all non-empty; otherwise a warning is shown and nothing
    // prints.
    if (c.unvn.isEmpty() || c.vno.isEmpty() || c.vd.isEmpty() || c.shr.isEmpty()) {
        mesajgoster(QStringLiteral("Faturası Çıkıtıs İçin (Cari Ünvanı,Yetkili Adı,Vergi No,Vergi Dairesi,Adres,Şehir) "
                                   "Bilgileri Gerekiyor..."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    QMenu menu(this);
    // The menu's object name differs between tab 0 and the other tabs.
    menu.setObjectName(m_tabs->currentIndex() == 0 ? QStringLiteral("fatyazdirma") : QStringLiteral("fatyazdirma2"));
    const QAction* withVat = menu.addAction(QStringLiteral("Kdv Dahil"));
    menu.addAction(QStringLiteral("Kdv Hariç"));
    // A menu closed without a choice returns null and nothing prints; choosing the first action
    // prints with VAT included, the other without.
    if (const QAction* chosen = menu.exec(QCursor::pos()))
        showInvoicePrint(InvoicePrinting(m_folder, printerService())
                             .printSales(InvoiceSource::fromSale(*s, m_header->invoiceNumberBox()->text(), Clock::now()),
                                         chosen == withVat, s->customer.tag));
}

void SalesWindow::checkReturnInvoiceCustomer()
{
    SaleTab* s = activeSale();
    if (!s || s->isEmpty())
        return;
    // A return invoice only needs unvn and vno.
    if (s->customer.unvn.isEmpty() || s->customer.vno.isEmpty()) {
        mesajgoster(QStringLiteral("İade Faturası İçin ünvanına Kişi İsmi.Vergi Numarasına TcKimlik Numarası "
                                   "Yazılması Gerekiyor..."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    showInvoicePrint(InvoicePrinting(m_folder, printerService())
                         .printReturn(InvoiceSource::fromSale(*s, m_header->invoiceNumberBox()->text(), Clock::now())));
}

void SalesWindow::openDailyTotals()
{
    // Daily totals open only after the admin login succeeds; the focus comes back either way.
    if (AdminLoginDialog::run(m_folder, this)) {
        DailyTotalsWindow totals(m_folder, this);
        totals.exec();
    }
    focusBarcode();
}

void SalesWindow::openCustomerWindow()
{
    // The flag stays set for as long as the modal window runs, so saleOpen reports a sale in
    // progress until exec returns.
    setSearchWindowOpen(true);
    // The customer window gets the active sale, which may be null, and a callback that sends the
    // customers through the exchange scheduler.
    CustomerListWindow customers(m_folder, activeSale(), m_selectionColour, [this] { m_exchange->sendCustomers(); },
                                 this);
    customers.exec();
    setSearchWindowOpen(false);
    showInvoiceNumber(); // the sale's customer shows its markers itself
    focusBarcode();
}

void SalesWindow::openStockSearch()
{
    setSearchWindowOpen(true);
    StockSearchWindow stock(m_folder, m_params.fytno, m_selectionColour,
                            [this](const QString& code) { enterStockCode(code); }, this);
    stock.exec();
    setSearchWindowOpen(false);
    focusBarcode();
}

void SalesWindow::chooseCashier()
{
    // The staff window is in code mode when per is "1"; the chosen cashier is kept only in the
    // status bar, where recordInputs reads it.
    StaffWindow staff(programHost(), m_settings.per == QLatin1String("1"), this);
    if (staff.exec() == QDialog::Accepted && staff.chosen())
        m_statusBar->setCashier(staff.chosen()->code, staff.chosen()->name);
    focusBarcode();
}

void SalesWindow::showInvoiceNumber()
{
    SaleTab* s = activeSale();
    // With no active sale the tag is empty. On error duzmesaj shows the text and the box keeps its
    // old number.
    const Numbering::InvoiceCounters::Shown shown = m_invoice.show(m_store, s ? s->customer.tag : QString());
    if (!shown.error.isEmpty())
        duzmesaj(shown.error);
    else
        m_header->invoiceNumberBox()->setText(shown.number);
}

SaleRecorder::Inputs SalesWindow::recordInputs()
{
    // The inputs take the current box texts, settings and cashier; the invoice counters are passed
    // by pointer to the window's own m_invoice.
    return SaleRecorder::Inputs{m_folder, m_registerName, m_header->receiptNumberBox()->text(),
                                m_header->invoiceNumberBox()->text(), m_settings, m_params.kredino, m_receipt,
                                m_statusBar->cashierCode(), m_statusBar->cashierName(),
                                &m_invoice};
}

void SalesWindow::saveSale(bool receipt)
{
    const int index = m_tabs->currentIndex();
    SaleTab* s = sale(index);
    if (!s || s->isEmpty())
        return;
    // Receipt mode stays true while a paired register holds the sale. panelClosed, clearAfterSave
    // or the end of this method turn it off.
    m_receiptMode = receipt;
    // The last receipt is written for every save, receipt or invoice, before the path is chosen.
    m_register->writeLastReceipt(registerSale(*s));
    // Only a receipt on a paired register goes to the register; an invoice is always recorded
    // here.
    if (receipt && m_register->paired()) {
        m_register->openSale(registerSale(*s)); // receipt mode stays on for the register's record
        return;
    }
    // The payment kind is stored only when the sale was recorded; a cancelled dialog stores
    // nothing.
    if (const std::optional<DailyTotals::Kind> kind = recordWithDialog(index, receipt))
        m_register->storePaymentKind(DailyTotals::choiceText(*kind));
    m_receiptMode = false;
    focusBarcode();
}

std::optional<DailyTotals::Kind> SalesWindow::recordWithDialog(int index, bool receipt)
{
    // Callers check that sale(index) is not null before calling here.
    const auto recorded = SaleRecorder::recordWithDialog(*sale(index), recordInputs(), receipt, this);
    if (!recorded)
        return std::nullopt;
    // A cancelled record leaves the sale and its numbers as they were.
    clearAfterSave(index, recorded->result);
    return recorded->kind;
}

void SalesWindow::clearAfterSave(int index, const Checkout::Result& result)
{
    // The sale starts again with the default customer from the settings, its page's check box
    // unticked and the invoice number shown again. The POS file is copied only when it was
    // written, and the movement files are sent every time.
    m_header->receiptNumberBox()->setText(result.nextReceiptNumber);
    m_receiptMode = false;
    SaleTab* s = sale(index);
    s->clear(m_settings.carikod, m_settings.cari);
    s->setCustomer(SaleCustomer{});
    fields(index).check->setChecked(false);
    showInvoiceNumber();
    if (result.posFileWritten)
        m_exchange->copyPosFile();
    m_exchange->sendMovementFiles();
}

void SalesWindow::recordRegisterSale(const RegisterRecord& record)
{
    const int index = m_tabs->currentIndex();
    SaleTab* s = sale(index);
    if (!s || s->isEmpty())
        return;
    // m_receiptMode tells the recorder which kind of save the register finished.
    const auto result = SaleRecorder::recordRegisterSale(*s, recordInputs(), record, m_receiptMode);
    if (!result)
        return;
    // A return from the register only advances the receipt number and clears the lines; the
    // customer, check box and copies are left as they are.
    if (!record.asReturn) {
        clearAfterSave(index, *result);
        return;
    }
    m_header->receiptNumberBox()->setText(result->nextReceiptNumber);
    s->clear(m_settings.carikod, m_settings.cari);
}

void SalesWindow::payWithoutRegister()
{
    const int index = m_tabs->currentIndex();
    SaleTab* s = sale(index);
    std::optional<DailyTotals::Kind> kind;
    // An empty or missing sale sends an empty choice text to finishWithoutRegister.
    if (s && !s->isEmpty())
        kind = recordWithDialog(index, true);
    m_register->finishWithoutRegister(kind ? DailyTotals::choiceText(*kind) : QString());
}

RegisterSale SalesWindow::registerSale(const SaleTab& s) const
{
    // The caption joins the register name and the receipt number now in the box.
    return RegisterSale{s.lines(), s.gentop,
                        BridgeProtocol::registerCaption(m_registerName, m_header->receiptNumberBox()->text())};
}

void SalesWindow::openRegisterSettings()
{
    // The bridge is restarted before the settings dialog opens.
    m_register->restartBridge();
    RegisterSettingsWindow settings(m_folder, this);
    settings.exec();
    focusBarcode();
}

void SalesWindow::saveReturn()
{
    SaleTab* s = activeSale();
    if (!s || s->isEmpty())
        return;
    if (m_register->returnsThroughRegister()) {
        m_register->openReturn(registerSale(*s));
        return;
    }
    // A local return advances the receipt number and clears the lines to the default customer,
    // without resetting the sale's customer or starting copies.
    if (const auto result = SaleRecorder::recordReturn(*s, recordInputs(), this)) {
        m_header->receiptNumberBox()->setText(result->nextReceiptNumber);
        s->clear(m_settings.carikod, m_settings.cari);
    }
    focusBarcode();
}

void SalesWindow::printReceiptNow()
{
    // Always the first sale, whatever tab is current.
    SaleRecorder::printReceipt(*m_sales[0], recordInputs());
    focusBarcode();
}

bool SalesWindow::exchangeBusy() const
{
    return m_exchange->busy();
}

void SalesWindow::showExchangeStatus(const QString& text)
{
    m_statusBar->setExchangeStatus(text);
}

void SalesWindow::runExchange()
{
    m_exchange->update();
}
