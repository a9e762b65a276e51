// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sales_window.h"

#include "app/sale_entry.h"
#include "app/sale_finisher.h"
#include "app/sales_header_widget.h"
#include "app/sales_status_bar.h"
#include "cashbook/cash_book_window.h"
#include "config/admin_login_dialog.h"
#include "config/folder_check.h"
#include "config/settings_events.h"
#include "config/settings_login_dialog.h"
#include "customers/customer_list_window.h"
#include "customers/staff_window.h"
#include "customers/stock_search_index.h"
#include "invoice/layout_designer.h"
#include "printing/printer_service.h"
#include "records/checkout.h"
#include "records/daily_totals_window.h"
#include "records/exchange_scheduler.h"
#include "register/register_controller.h"
#include "register/register_sale_flow.h"
#include "register/register_settings_window.h"
#include "shell/clock.h"
#include "shell/host_connection.h"
#include "shell/message.h"
#include "shell/programs.h"
#include "shell/version.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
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
    m_entry = new SaleEntry(m_folder, &m_setup, m_header, m_tabs, this);
    m_finisher = new SaleFinisher(m_folder, &m_setup,
                                  {m_header, m_tabs, m_statusBar, m_register, m_exchange, m_services.printers}, this);

    m_registerWait = new QTimer(this);
    m_registerWait->setInterval(1000);
    connect(m_registerWait, &QTimer::timeout, this, [this] {
        if (m_registerWaitLeft > 1)
            m_header->showWaitingForRegister(--m_registerWaitLeft);
    });
    connect(m_tabs, &SaleTabsWidget::commandClicked, this, &SalesWindow::runCommand);
    for (int i = 0; i < 2; ++i)
        connect(sale(i), &QAbstractItemModel::modelReset, this, [this] { ++m_salesFinished; });
    connect(m_tabs, &SaleTabsWidget::customerCleared, this, &SalesWindow::clearCustomer);
    connect(m_tabs, &SaleTabsWidget::newEdocClicked, this, &SalesWindow::setNewEdocCustomer);
    connect(m_tabs, &SaleTabsWidget::rowPressed, this, &SalesWindow::focusBarcode);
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

    m_exchange->setSaleOpenCheck([this] { return saleOpen(); });
    m_exchange->setStoreWork([urun = m_folder.urunDbs()] { StockSearchIndex::refresh(urun, nullptr); });
    m_exchange->setFetchedStoreWork([urun = m_folder.urunDbs()](const QString& fetched) {
        Exchange::Companions companions;
        if (const auto index = StockSearchIndex::buildForFetched(fetched, urun))
            companions.append(*index);
        return companions;
    });
    connect(m_exchange, &ExchangeScheduler::statusChanged, m_statusBar, &SalesStatusBar::setExchangeStatus);
    connect(m_exchange, &ExchangeScheduler::swapping, this, [this](bool on) {
        m_swappingStores = on;
        setEnabled(!on);
        if (!on)
            focusBarcode();
    });

    if (HostConnection* host = m_services.host) {
        connect(host, &HostConnection::connectStarted, this, &SalesWindow::showHostStatus);
        connect(host, &HostConnection::connectFinished, this, &SalesWindow::showHostStatus);
        connect(host, &HostConnection::healthChanged, this, &SalesWindow::showHostStatus);
    }

    // Opening, in order; a step that fails leaves the designed values.
    Programs::start(m_folder.file(QStringLiteral("vpn/varira.exe")));
    m_tabs->setCurrentIndex(0);
    ++openWindows;
    restoreColumnWidths();
    loadSettings();
    connect(SettingsEvents::instance(), &SettingsEvents::saved, this, &SalesWindow::loadSettings);
    QString repairError;
    if (!Checkout(m_folder, m_setup.registerName()).settleAfterStart(&repairError))
        showMessage(repairError, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    m_finisher->restoreSentSale();
    runExchange();

    fitToScreen();
    qApp->installEventFilter(this);
    QTimer::singleShot(100, this, &SalesWindow::focusBarcode);
    auto* updateTimer = new QTimer(this);
    connect(updateTimer, &QTimer::timeout, this, &SalesWindow::runExchange);
    updateTimer->start(60000);
}

SalesWindow::~SalesWindow()
{
    qApp->removeEventFilter(this);
}

void SalesWindow::fitToScreen()
{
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
    if (const auto grid = truthValue(p.listegrid))
        m_tabs->setShowGrid(*grid);
    m_header->receiptNumberBox()->setText(openingReceiptNumber(p, Clock::today()));
}

void SalesWindow::restoreColumnWidths()
{
    WorkstationSettings s;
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
    const QString question = closeWithLinesQuestion({!sale(0)->isEmpty(), !sale(1)->isEmpty()});
    if (!question.isEmpty() && !askBeforeDeleting(question, MsgTitle::Uyari, MsgIcon::Error)) {
        event->ignore();
        return;
    }
    storeColumnWidths();
    --openWindows;
    event->accept();
}

void SalesWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Scans held while the window was disabled (the register connecting, a
    // store swapped in) go into the box, unless a register receipt now has the keys.
    if (event->type() != QEvent::EnabledChange || !m_registerWait)
        return;
    if (isEnabled()) {
        m_registerWait->stop();
        if (m_header->noticeLabel()->property("kind").toString() == QLatin1String("yazarkasa"))
            m_header->clearNotice();
        m_heldKeys.release(barcodeBox(), m_register->panelOpen());
    } else if (!m_swappingStores) {
        // Only the register connection greys the window out otherwise.
        m_registerWaitLeft = RegisterSaleFlow::kUnlockMs / 1000;
        m_header->showWaitingForRegister(m_registerWaitLeft);
        m_registerWait->start();
    }
}

bool SalesWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Every event of the program passes here: only keys and clicks matter.
    const QEvent::Type type = event->type();
    if (type == QEvent::Hide && m_scanGuard.hasHeld() && watched->isWidgetType()
        && static_cast<QWidget*>(watched)->isWindow())
        QTimer::singleShot(0, this, &SalesWindow::releaseHeldScans); // the window that held a scan may be gone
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
    if (!isEnabled())
        return m_heldKeys.hold(*key);
    KeyContext context;
    context.tab = m_tabs->currentIndex();
    context.deleteMode = m_entry->deleteMode();
    m_register->describeKeys(context);
    if (!context.paymentMode && handleCustomerKey(watched, key))
        return true;
    if (const auto command = routeKey(key->key(), key->modifiers(), context)) {
        runCommand(*command);
        return true;
    }
    // The sale on the register must not change under it: no scans while the panel is open.
    if (context.paymentMode)
        return false;
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && m_register->holdsSale()) {
        showPlainMessage(m_register->heldSaleText()); // the scan stays in the box
        return true;
    }
    if (watched == barcodeBox())
        return m_entry->handleBarcodeKey(key);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const SaleTabWidget::EnterResult result = m_tabs->handleEnter(watched);
    if (result == SaleTabWidget::EnterResult::Payment)
        focusBarcode();
    return result != SaleTabWidget::EnterResult::None;
}

bool SalesWindow::handleCustomerKey(QObject* watched, const QKeyEvent* key)
{
    const int tab = m_tabs->currentIndex();
    if (tab > 1 || m_register->holdsSale())
        return false;
    const SaleTabWidget::Fields& f = m_tabs->fields(tab);
    const Qt::KeyboardModifiers mods = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier);
    if (mods == Qt::ControlModifier) {
        switch (key->key()) {
        case Qt::Key_U:
            f.unvn->setFocus(Qt::ShortcutFocusReason);
            f.unvn->selectAll();
            return true;
        case Qt::Key_I:
            clearCustomer();
            return true;
        case Qt::Key_E:
            f.check->click();
            return true;
        default:
            return false;
        }
    }
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (enter && (watched == f.check || watched == f.clearCustomer)) {
        static_cast<QAbstractButton*>(watched)->click();
        return true;
    }
    const bool plain = !(mods & (Qt::ControlModifier | Qt::AltModifier));
    const bool forward = key->key() == Qt::Key_Tab && plain;
    const bool backward = key->key() == Qt::Key_Backtab && plain;
    if (!forward && !backward)
        return false;
    // The barcode box, then the ring, then the box again.
    QList<QWidget*> ring = m_tabs->pageAt(tab)->tabRing();
    ring.prepend(barcodeBox());
    const qsizetype at = ring.indexOf(qobject_cast<QWidget*>(watched));
    if (at < 0)
        return false;
    QWidget* next = ring.at((at + (backward ? ring.size() - 1 : 1)) % ring.size());
    next->setFocus(backward ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(next))
        edit->selectAll();
    return true;
}

void SalesWindow::runCommand(SalesCommand command)
{
    ++m_commandDepth;
    runCommandNow(command);
    --m_commandDepth;
    releaseHeldScans();
}

void SalesWindow::releaseHeldScans()
{
    if (m_commandDepth > 0 || QApplication::activeModalWidget() || !m_scanGuard.hasHeld())
        return;
    QStringList refused;
    for (const DialogScanGuard::Held& held : m_scanGuard.takeHeld()) {
        if (held.salesFinished != m_salesFinished)
            refused.append(held.barcode);
        else
            ringUpHeldScan(held.barcode);
    }
    if (!refused.isEmpty())
        showMessage(QStringLiteral("Önce kaydı tamamlayın: kayıt sırasında okutulan %1 barkodu satışa eklenmedi.\n"
                                   "Lütfen ürünü yeniden okutunuz.")
                        .arg(refused.join(QStringLiteral(", "))),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    focusBarcode();
}

void SalesWindow::ringUpHeldScan(const QString& barcode)
{
    // As if scanned into the box: the window's own rules for a scan apply.
    QLineEdit* box = barcodeBox();
    const QString typed = box->text();
    box->setText(barcode);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    if (box->text().isEmpty())
        box->setText(typed);
}

void SalesWindow::runCommandNow(SalesCommand command)
{
    if (m_register->refuses(command)) {
        showPlainMessage(m_register->heldSaleText());
        return;
    }
    switch (command) {
    case SalesCommand::FocusBarcode: focusBarcode(); break;
    case SalesCommand::ReceiptSave: m_finisher->saveSale(true); break;
    case SalesCommand::Quantity: m_entry->editQuantity(); break;
    case SalesCommand::InvoicePrint: m_finisher->printInvoice(false); break;
    case SalesCommand::InvoiceSave: m_finisher->saveSale(false); break;
    case SalesCommand::CashShare: m_tabs->editPayment(Sale::PaymentBox::Cash); break;
    case SalesCommand::CardShare: m_tabs->editPayment(Sale::PaymentBox::Card); break;
    case SalesCommand::CashHandedOver: m_tabs->editPayment(Sale::PaymentBox::HandedOver); break;
    case SalesCommand::ReturnInvoicePrint: m_finisher->printInvoice(true); break;
    case SalesCommand::ReturnSave: m_finisher->saveReturn(); break;
    case SalesCommand::SelectUp:
    case SalesCommand::SelectDown:
        if (Sale* s = activeSale())
            s->moveSelection(command == SalesCommand::SelectUp); // the page repaints the band
        break;
    case SalesCommand::LeaveDeleteMode: m_entry->leaveDeleteMode(); break;
    case SalesCommand::DeleteLine:
        sale(0)->resetCash();
        sale(1)->resetCash();
        m_entry->deleteSelectedLine();
        break;
    case SalesCommand::ForcedReceipt: m_finisher->printReceiptNow(); break;
    case SalesCommand::CopyPosFile: m_exchange->copyPosFile(); break;
    case SalesCommand::CashBook: openCashBook(); break;
    case SalesCommand::Administrator: openDailyTotals(); break;
    case SalesCommand::CustomerWindow: openCustomerWindow(); break;
    case SalesCommand::StockSearch: m_entry->searchStock(); break;
    case SalesCommand::ConnectRegister: m_register->connectRegister(); break;
    case SalesCommand::StaffSelection: chooseCashier(); break;
    case SalesCommand::NextSaleTab: m_tabs->switchSale(1); break;
    case SalesCommand::PreviousSaleTab: m_tabs->switchSale(-1); break;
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

void SalesWindow::openSettingsLogin()
{
    SettingsLoginDialog::showLogin(m_folder, m_services.host, this);
}

void SalesWindow::showLastSale(qint64 totalKurus, qint64 paidKurus)
{
    m_header->showLastSale(totalKurus, paidKurus);
}

void SalesWindow::openDailyTotals()
{
    if (AdminLoginDialog::run(m_folder, this)) {
        DailyTotalsWindow totals(m_folder, m_services.printers, this);
        totals.exec();
    }
    focusBarcode();
}

void SalesWindow::openCustomerWindow()
{
    m_customerWindowOpen = true;
    CustomerListWindow customers(m_folder, activeSale(), m_tabs->selectionColour(),
                                 [this] { m_exchange->sendCustomers(); }, this);
    customers.setProperty("takesScans", true); // its search box takes what is typed or scanned
    customers.exec();
    m_customerWindowOpen = false;
    m_finisher->showInvoiceNumber(); // the sale's customer shows its markers itself
    focusBarcode();
}

void SalesWindow::chooseCashier()
{
    StaffWindow staff(m_services.host, m_setup.choosesStaffByCode(), this);
    if (staff.exec() == QDialog::Accepted && staff.chosen())
        m_statusBar->setCashier(staff.chosen()->code, staff.chosen()->name);
    focusBarcode();
}

void SalesWindow::openCashBook()
{
    CashBookWindow::run(m_folder, m_setup.cashBookAddress(), this);
    focusBarcode();
}

void SalesWindow::openRegisterSettings()
{
    m_register->restartBridge();
    RegisterSettingsWindow settings(m_folder, this);
    settings.exec();
    focusBarcode();
}

void SalesWindow::runExchange()
{
    m_exchange->update();
}
