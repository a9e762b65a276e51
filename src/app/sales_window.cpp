// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sales_window.h"

#include "app/sale_entry.h"
#include "app/sale_finisher.h"
#include "app/sales_header_widget.h"
#include "app/sales_status_bar.h"
#include "config/folder_check.h"
#include "config/settings_events.h"
#include "customers/stock_search_index.h"
#include "invoice/layout_designer.h"
#include "printing/printer_service.h"
#include "records/checkout.h"
#include "records/exchange_scheduler.h"
#include "register/register_controller.h"
#include "register/register_sale_flow.h"
#include "shell/clock.h"
#include "shell/host_connection.h"
#include "shell/message.h"
#include "shell/programs.h"
#include "shell/version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Sales windows built and not yet closed: raised in the constructor, lowered only when closeEvent
// accepts the close, read by isOpen.
int openWindows = 0;

} // namespace

SalesWindow::SalesWindow(ProgramFolder folder, TillServices services, QWidget* parent)
    : QMainWindow(parent), m_folder(std::move(folder)), m_services(services), m_store(m_folder)
{
    setObjectName(QStringLiteral("stfatura"));
    setWindowTitle(programCaption());
    setAttribute(Qt::WA_DeleteOnClose);

    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("govde"));
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(8, 6, 8, 4);
    layout->setSpacing(6);
    m_header = new SalesHeaderWidget(central);
    layout->addWidget(m_header);
    m_tabs = new SaleTabsWidget(central);
    // The bridge starts with the window; the payment panel takes the tabs' place while open.
    m_register = new RegisterController(m_folder, this);
    layout->addWidget(m_register->hostPanel(m_tabs), 1);
    setCentralWidget(central);
    m_statusBar = new SalesStatusBar(this);
    setStatusBar(m_statusBar);
    m_exchange = new ExchangeScheduler(m_folder, this);
    // The entry and the finisher keep a pointer to m_setup, so what loadSettings reads into it
    // later reaches both without a call to either.
    m_entry = new SaleEntry(m_folder, &m_setup, m_header, m_tabs, this);
    m_finisher = new SaleFinisher(m_folder, &m_setup,
                                  {m_header, m_tabs, m_statusBar, m_register, m_exchange, m_services.printers}, this);

    connect(m_tabs, &SaleTabsWidget::commandClicked, this, &SalesWindow::runCommand);
    // A model reset on sale 0 or 1 counts as a finished sale. releaseHeldScans compares this count
    // with the one stored when a scan was held, so a scan made over a dialog is refused if a sale
    // was cleared in between.
    for (int i = 0; i < 2; ++i)
        connect(sale(i), &QAbstractItemModel::modelReset, this, [this] { ++m_salesFinished; });
    connect(m_tabs, &SaleTabsWidget::customerCleared, this, &SalesWindow::clearCustomer);
    connect(m_tabs, &SaleTabsWidget::newEdocClicked, this, &SalesWindow::setNewEdocCustomer);
    connect(m_tabs, &SaleTabsWidget::rowPressed, this, &SalesWindow::focusBarcode);
    // Leaving delete mode on a tab change keeps a line marked on one sale from being deleted while
    // another is shown.
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        m_entry->leaveDeleteMode();
        focusBarcode();
    });
    connect(m_entry, &SaleEntry::focusWanted, this, &SalesWindow::focusBarcode);
    connect(m_finisher, &SaleFinisher::focusWanted, this, &SalesWindow::focusBarcode);
    connect(m_header->connectRegisterButton(), &QPushButton::clicked, m_register, &RegisterController::connectRegister);
    connect(m_header->resendReceiptButton(), &QPushButton::clicked, m_register, &RegisterController::resendLastReceipt);
    connect(m_register, &RegisterController::pairingShown, m_header, &SalesHeaderWidget::setPairingStatus);
    connect(m_register, &RegisterController::windowEnabled, this, &SalesWindow::focusBarcode);
    connect(m_register, &RegisterController::panelClosed, this, &SalesWindow::focusBarcode);
    connect(m_register, &RegisterController::cashSalePaid, this, &SalesWindow::showLastSale);

    // Alt+M opens the menu; the settings also have a key of their own, shown beside the item.
    auto* menu = menuBar()->addMenu(QStringLiteral("&Menu"));
    menu->setObjectName(QStringLiteral("menu"));
    QAction* settings = menu->addAction(QStringLiteral("Ayarlar"), this, &SalesWindow::openSettingsLogin);
    settings->setObjectName(QStringLiteral("ayarlar"));
    settings->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A));
    settings->setShortcutContext(Qt::WindowShortcut);
    menu->addAction(QStringLiteral("Yazdırma Tasarımı"), this, [this] {
        QString error;
        if (!LayoutDesigner::start(m_folder, &error))
            showMessage(error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    });
    menu->addAction(QStringLiteral("Pos Yazarkasa Ayarları"), this, &SalesWindow::openRegisterSettings);

    // The scheduler asks this before replacing stores, so while a sale, the customer window or a
    // stock search is open, the swap waits.
    m_exchange->setSaleOpenCheck([this] { return saleOpen(); });
    m_exchange->setStoreWork([urun = m_folder.urunDbs()] { StockSearchIndex::refresh(urun, nullptr); });
    // For a store fetched from the shared folder, a search index built for it goes along as a
    // companion; if no index can be built, the list stays empty.
    m_exchange->setFetchedStoreWork([urun = m_folder.urunDbs()](const QString& fetched) {
        Exchange::Companions companions;
        if (const auto index = StockSearchIndex::buildForFetched(fetched, urun))
            companions.append(*index);
        return companions;
    });
    connect(m_exchange, &ExchangeScheduler::statusChanged, m_statusBar, &SalesStatusBar::setExchangeStatus);
    // The window is disabled during the swap. m_swappingStores lets changeEvent tell this from the
    // register wait, so no register countdown appears while stores are swapped.
    connect(m_exchange, &ExchangeScheduler::swapping, this, [this](bool on) {
        m_swappingStores = on;
        setEnabled(!on);
        if (!on)
            focusBarcode();
    });

    // With no host connection nothing is connected, and showHostStatus returns early, so the host
    // panel stays blank.
    if (HostConnection* host = m_services.host) {
        connect(host, &HostConnection::connectStarted, this, &SalesWindow::showHostStatus);
        connect(host, &HostConnection::connectFinished, this, &SalesWindow::showHostStatus);
        connect(host, &HostConnection::healthChanged, this, &SalesWindow::showHostStatus);
    }

    // Opening, in order; a step that fails leaves the designed values.
    Programs::start(m_folder.file(QStringLiteral("vpn/varira.exe")));
    m_tabs->setCurrentIndex(0);
    // Counted before the settings load, so isOpen already holds while loadSettings and the opening
    // steps run.
    ++openWindows;
    restoreColumnWidths();
    loadSettings();
    connect(SettingsEvents::instance(), &SettingsEvents::saved, this, &SalesWindow::loadSettings);
    QString repairError;
    // Uses the register name read by loadSettings just above, so the order of these two steps
    // matters.
    if (!Checkout(m_folder, m_setup.registerName()).settleAfterStart(&repairError))
        showMessage(repairError, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    m_finisher->restoreSentSale();
    // The first exchange runs at opening; after that the timer below repeats it every 60000 ms.
    runExchange();

    fitToScreen();
    // An application-wide filter, so keys in every window pass through eventFilter first; the
    // destructor removes it again.
    qApp->installEventFilter(this);
    // Delayed 100 ms so the focus is set after the window has been shown.
    QTimer::singleShot(100, this, &SalesWindow::focusBarcode);
    auto* updateTimer = new QTimer(this);
    connect(updateTimer, &QTimer::timeout, this, &SalesWindow::runExchange);
    updateTimer->start(60000);
}

SalesWindow::~SalesWindow()
{
    // The window deletes itself on close (WA_DeleteOnClose), and the filter must be gone before
    // then, or the application would still send events here.
    qApp->removeEventFilter(this);
}

void SalesWindow::fitToScreen()
{
    // screen() can be null; the geometry is then left as it was.
    if (const QScreen* s = screen())
        setGeometry(s->availableGeometry());
}

bool SalesWindow::isOpen()
{
    return openWindows > 0;
}

bool SalesWindow::receiptMode() const
{
    return m_finisher->receiptMode();
}

bool SalesWindow::deleteMode() const
{
    return m_entry->deleteMode();
}

bool SalesWindow::isBlinking() const
{
    return m_entry->isBlinking();
}

bool SalesWindow::exchangeBusy() const
{
    return m_exchange->busy();
}

QLineEdit* SalesWindow::barcodeBox() const
{
    return m_header->barcodeBox();
}

bool SalesWindow::saleOpen() const
{
    return !sale(0)->isEmpty() || !sale(1)->isEmpty() || m_customerWindowOpen || m_entry->searching();
}

void SalesWindow::loadSettings()
{
    readStoreSetup(m_setup, m_store);
    showHostStatus();

    const SalesLook look = salesLook(m_setup.settings, FontStyle{font().family(), font().pointSize(), false});
    // Only ever switches the frame off; a later reload with fullScreen false does not bring the
    // frame back.
    if (look.fullScreen && !(windowFlags() & Qt::FramelessWindowHint)) {
        // Changing the flags hides a shown window; a reload keeps it up.
        const bool shown = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, true);
        if (shown)
            show();
    }
    m_tabs->applyLook(look);
    if (look.title)
        m_header->setTitle(*look.title);
    loadParams();
    m_finisher->showInvoiceNumber();
    // Shown once when the window is up, and again only when it changes.
    QTimer::singleShot(0, this, &SalesWindow::reportFolderProblems);
}

void SalesWindow::showHostStatus()
{
    HostConnection* host = m_services.host;
    if (!host)
        return;
    const HostStatus status = hostStatus(*host, m_setup.hasHostServer());
    m_statusBar->setHostStatus(status.text, status.ok);
}

void SalesWindow::reportFolderProblems()
{
    const QString problems = FolderCheck::openingProblems(m_folder);
    // The same problem text on every reload is reported once. A change to an empty text is stored
    // silently, so the same problem appearing again later is reported again.
    if (problems == m_reportedProblems)
        return;
    m_reportedProblems = problems;
    if (!problems.isEmpty())
        showMessage(problems, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    focusBarcode();
}

void SalesWindow::loadParams()
{
    readParamSetup(m_setup, m_folder);
    const ParamSettings& p = m_setup.params;
    m_header->setRegisterName(p.kasa);
    m_exchange->setFolders(p.kasa, p.tkmgen, p.tkmposfis);
    // When listegrid gives no truth value, the grid setting is left unchanged.
    if (const auto grid = truthValue(p.listegrid))
        m_tabs->setShowGrid(*grid);
    // The opening receipt number is derived from the params and today's date, and it is rewritten
    // on every reload of the settings.
    m_header->receiptNumberBox()->setText(openingReceiptNumber(p, Clock::today()));
}

void SalesWindow::restoreColumnWidths()
{
    WorkstationSettings s;
    // Only the "olcu" key is read here and written in storeColumnWidths; the other workstation
    // settings are left alone.
    m_store.read(s, {QStringLiteral("olcu")});
    m_tabs->restoreColumnWidths(s.olcu);
}

void SalesWindow::storeColumnWidths()
{
    WorkstationSettings s;
    s.olcu = m_tabs->columnWidths();
    m_store.write(s, {QStringLiteral("olcu")});
}

void SalesWindow::closeEvent(QCloseEvent* event)
{
    // The question is empty when neither sale has lines, so the window then closes without asking.
    const QString question = closeWithLinesQuestion({!sale(0)->isEmpty(), !sale(1)->isEmpty()});
    if (!question.isEmpty() && !askBeforeDeleting(question, MsgTitle::Uyari, MsgIcon::Error)) {
        event->ignore();
        return;
    }
    storeColumnWidths();
    // The window count falls only after the cashier agreed, so a refused close keeps isOpen true.
    --openWindows;
    event->accept();
}

void SalesWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Scans held while the window was disabled (the register connecting, a
    // store swapped in) go into the box, unless a register receipt now has the keys.
    if (event->type() != QEvent::EnabledChange || !m_register)
        return;
    if (isEnabled()) {
        m_header->endRegisterWait();
        // Keys held while the window was disabled are replayed into the barcode box. panelOpen
        // tells the held keys whether the register's payment panel took the keys meanwhile.
        m_heldKeys.release(barcodeBox(), m_register->panelOpen());
    } else if (!m_swappingStores) {
        // Only the register connection greys the window out otherwise.
        m_header->startRegisterWait(RegisterSaleFlow::kUnlockMs / 1000);
    }
}

bool SalesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: only keys and clicks matter.
    const QEvent::Type type = event->type();
    // When a top-level window hides while scans are held, the release is scheduled for the next
    // turn of the event loop, after the hide has finished.
    if (type == QEvent::Hide && m_scanGuard.hasHeld() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, &SalesWindow::releaseHeldScans); // the window that held a scan may be gone
    // Returning false lets every other event pass on unchanged.
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    if (widget->window() != this) {
        // A scan never answers a window over the sale.
        if (type == QEvent::KeyPress && isVisible() && DialogScanGuard::watches(widget->window()))
            return m_scanGuard.handleKey(widget, *static_cast<QKeyEvent*>(event), m_salesFinished);
        return false;
    }
    if (type == QEvent::KeyPress)
        return handleKey(watched, static_cast<QKeyEvent*>(event));
    if (watched == barcodeBox())
        m_entry->stopBlinking(); // a click in the box stops the blinking
    return false;
}

bool SalesWindow::handleKey(QObject* watched, QKeyEvent* key)
{
    // While disabled, every key goes to m_heldKeys; changeEvent replays them once the window is
    // enabled again.
    if (!isEnabled())
        return m_heldKeys.hold(*key);
    KeyContext context;
    context.tab = m_tabs->currentIndex();
    context.deleteMode = m_entry->deleteMode();
    m_register->describeKeys(context);
    // Customer keys go first, except in payment mode or while the register holds a sale.
    if (!context.paymentMode && !m_register->holdsSale() && m_tabs->handleCustomerKey(watched, *key, barcodeBox()))
        return true;
    // A routed command wins over typing in any field, including the barcode box.
    if (const auto command = routeKey(key->key(), key->modifiers(), context)) {
        runCommand(*command);
        return true;
    }
    // The sale on the register must not change under it: no scans while the panel is open.
    if (context.paymentMode)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // Enter while the register holds a sale shows why and returns true, so the scanned code is not
    // rung up yet it stays in the box.
    if (enter && m_register->holdsSale()) {
        showPlainMessage(m_register->heldSaleText()); // the scan stays in the box
        return true;
    }
    if (watched == barcodeBox())
        return m_entry->handleBarcodeKey(key);
    // Outside the barcode box only Enter is handled; other keys reach their widget.
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const SaleTabWidget::EnterResult result = m_tabs->handleEnter(watched);
    if (result == SaleTabWidget::EnterResult::Payment)
        focusBarcode();
    // None returns false, so the widget handles the Enter itself.
    return result != SaleTabWidget::EnterResult::None;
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

void SalesWindow::clearCustomer()
{
    if (Sale* s = activeSale()) {
        // showInvoiceNumber is called after every customer change so the header matches the new
        // customer.
        s->setCustomer(SaleCustomer{}); // the new e-document box keeps its state
        m_finisher->showInvoiceNumber();
    }
}

void SalesWindow::setNewEdocCustomer(bool ticked)
{
    Sale* s = activeSale();
    if (!s)
        return;
    // Ticked: a new customer for an electronic document, under the code of the settings.
    s->setCustomer(ticked ? newEdocCustomer(m_store.edocCustomerCode()) : SaleCustomer{});
    m_finisher->showInvoiceNumber();
}

void SalesWindow::showLastSale(qint64 totalKurus, qint64 paidKurus)
{
    m_header->showLastSale(totalKurus, paidKurus);
}

void SalesWindow::runExchange()
{
    m_exchange->update();
}
