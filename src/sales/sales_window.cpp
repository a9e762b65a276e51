#include "sales/sales_window.h"

#include "cashbook/cash_book_window.h"
#include "config/admin_login_dialog.h"
#include "config/settings_events.h"
#include "config/settings_login_dialog.h"
#include "records/daily_totals_window.h"
#include "records/exchange_scheduler.h"
#include "sales/product_lookup.h"
#include "sales/quantity_dialog.h"
#include "sales/sales_header_widget.h"
#include "sales/sales_settings.h"
#include "sales/sound_player.h"
#include "shell/clock.h"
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
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {

int openWindows = 0;

QColor fromNumber(int n)
{
    const Rgb c = rgbOf(n);
    return QColor(c.red, c.green, c.blue);
}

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
    connect(barcodeBox(), &QLineEdit::textChanged, this, &SalesWindow::stopBlinking);

    m_tabs = new QTabWidget(central);
    m_tabs->setObjectName(QStringLiteral("tb1"));
    for (int i = 0; i < 3; ++i) {
        auto* page = new SaleTabWidget(i, i < 2 ? m_sales[static_cast<size_t>(i)] : m_reduced, m_tabs);
        m_pages[static_cast<size_t>(i)] = page;
        m_tabs->addTab(page, i == 0 ? QStringLiteral("               SATIŞ1               ") : QString());
        connect(page, &SaleTabWidget::commandClicked, this, &SalesWindow::runCommand);
        connect(page, &SaleTabWidget::customerCleared, this, &SalesWindow::clearCustomer);
        connect(page, &SaleTabWidget::newEdocClicked, this, &SalesWindow::setNewEdocCustomer);
        connect(page, &SaleTabWidget::rowPressed, this, &SalesWindow::focusBarcode);
    }
    m_tabs->setTabEnabled(1, false);
    m_tabs->setTabEnabled(2, false);
    m_tabs->setFocusPolicy(Qt::NoFocus);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        leaveDeleteMode();
        focusBarcode();
    });
    layout->addWidget(m_tabs, 1);
    setCentralWidget(central);

    auto* menu = menuBar()->addMenu(QStringLiteral("Menu"));
    menu->addAction(QStringLiteral("Ayarlar"), this, &SalesWindow::openSettingsLogin);
    menu->addAction(QStringLiteral("Yazdırma Tasarımı"), this, [this] {
        Programs::start(m_folder.file(QStringLiteral("TKmEtiket.exe")));
    });

    m_status[0] = new QLabel(this);
    m_status[1] = new QLabel(this);
    m_status[2] = new QLabel(QStringLiteral("Personel:"), this);
    m_status[3] = new QLabel(this);
    m_status[4] = new QLabel(this);
    statusBar()->setObjectName(QStringLiteral("s1"));
    for (QLabel* l : m_status) {
        l->setMinimumWidth(110);
        l->setContentsMargins(6, 0, 6, 0);
        statusBar()->addWidget(l, l == m_status[4] ? 1 : 0);
    }
    m_status[3]->setObjectName(QStringLiteral("personel"));
    m_exchangeLabel = new QLabel(this);
    m_exchangeLabel->setObjectName(QStringLiteral("Label11"));
    m_exchangeLabel->setStyleSheet(QStringLiteral("QLabel{color:red; font-weight:bold;}"));
    statusBar()->addPermanentWidget(m_exchangeLabel);

    m_exchange = new ExchangeScheduler(m_folder, this);
    m_exchange->setSaleOpenCheck([this] { return saleOpen(); });
    connect(m_exchange, &ExchangeScheduler::statusChanged, this, &SalesWindow::showExchangeStatus);
    connect(m_exchange, &ExchangeScheduler::swapping, this, [this](bool on) {
        setEnabled(!on);
        if (!on)
            focusBarcode();
    });
    m_foundSound = new SoundPlayer(m_folder.sndOn(), this);
    m_notFoundSound = new SoundPlayer(m_folder.sndOff(), this);

    m_focusTimer = makeTimer(this, 100, true);
    m_blinkTimer = makeTimer(this, 100, false);
    m_updateTimer = makeTimer(this, 60000, false);
    m_clockTimer = makeTimer(this, 1000, false);
    connect(m_focusTimer, &QTimer::timeout, this, &SalesWindow::focusBarcode);
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinkRed = !m_blinkRed;
        barcodeBox()->setStyleSheet(m_blinkRed ? QStringLiteral("QLineEdit{background:rgb(255,0,0);}") : QString());
    });
    connect(m_updateTimer, &QTimer::timeout, this, &SalesWindow::runExchange);
    auto tick = [this] {
        const QDateTime now = Clock::now();
        m_status[0]->setText(Clock::shortDate(now.date()));
        m_status[1]->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
    };
    connect(m_clockTimer, &QTimer::timeout, this, tick);
    tick();

    // Opening, in order; a step that fails leaves the designed values.
    Programs::start(m_folder.file(QStringLiteral("vpn/varira.exe")));
    m_tabs->setCurrentIndex(0);
    ++openWindows;
    restoreColumnWidths();
    loadSettings();
    connect(SettingsEvents::instance(), &SettingsEvents::saved, this, &SalesWindow::loadSettings);
    // A save that a crash interrupted is finished or taken back first.
    QString repairError;
    if (!Checkout(m_folder, m_registerName).repairInterruptedSave(&repairError))
        mesajgoster(repairError, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    runExchange();

    qApp->installEventFilter(this);
    m_focusTimer->start();
    m_updateTimer->start();
    m_clockTimer->start();
}

SalesWindow::~SalesWindow()
{
    qApp->removeEventFilter(this);
}

bool SalesWindow::isOpen()
{
    return openWindows > 0;
}

QLineEdit* SalesWindow::barcodeBox() const
{
    return m_header->barcodeBox();
}

SaleTab* SalesWindow::activeSale() const
{
    return sale(m_tabs->currentIndex());
}

bool SalesWindow::saleOpen() const
{
    return !m_sales[0]->isEmpty() || !m_sales[1]->isEmpty() || m_searchWindowOpen;
}

void SalesWindow::loadSettings()
{
    m_store.read(m_settings, {QStringLiteral("ses"), QStringLiteral("yazici"), QStringLiteral("per"),
                              QStringLiteral("liste"), QStringLiteral("stok")});

    const SalesLook look = salesLook(m_settings, FontStyle{font().family(), font().pointSize(), false});
    if (look.fullScreen && !(windowFlags() & Qt::FramelessWindowHint)) {
        // Changing the flags hides a shown window; a reload keeps it up.
        const bool shown = isVisible();
        setWindowFlag(Qt::FramelessWindowHint, true);
        if (shown)
            show();
    }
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
    m_pages[0]->applyLook(list);
    m_pages[1]->applyLook(list);
    if (look.title)
        m_header->setTitle(*look.title);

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
    ParamSettings p;
    m_store.read(p);
    m_params = p;
    m_registerName = p.kasa;
    m_header->setRegisterName(m_registerName);
    m_exchange->setFolders(m_registerName, p.tkmgen, p.tkmposfis);
    if (const auto grid = truthValue(p.listegrid)) {
        fields(0).list->setShowGrid(*grid);
        fields(1).list->setShowGrid(*grid);
    }
    m_header->receiptNumberBox()->setText(openingReceiptNumber(p, Clock::today()));
}

void SalesWindow::restoreColumnWidths()
{
    WorkstationSettings s;
    m_store.read(s, {QStringLiteral("olcu")});
    const QList<std::optional<int>> widths = parseColumnWidths(s.olcu);
    for (SaleTabWidget* page : m_pages)
        page->setColumnWidthsTwips(widths);
}

void SalesWindow::storeColumnWidths()
{
    WorkstationSettings s;
    s.olcu = columnWidthsText(m_pages[0]->columnWidthsTwips());
    m_store.write(s, {QStringLiteral("olcu")});
}

void SalesWindow::closeEvent(QCloseEvent* event)
{
    QString prefix;
    if (!m_sales[0]->isEmpty())
        prefix += QStringLiteral(" (SATIS1)");
    if (!m_sales[1]->isEmpty())
        prefix += QStringLiteral(" (SATIS2)");
    if (!prefix.isEmpty()
        && !mesajgoster(prefix + QStringLiteral("  LİSTESİNDE ÜRÜN BULUNUYOR KAPATIRSANIZ TÜM ÜRÜNLER SİLİNECEKTİR. "
                                                "YİNEDE KAPATMAK İSTİYORMUSUNUZ...?"),
                        MsgTitle::Uyari, MsgIcon::Error, MsgButtons::YesNo)) {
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
    if (type != QEvent::KeyPress && type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick)
        return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget || widget->window() != this)
        return false;

    if (type != QEvent::KeyPress) {
        if (watched == barcodeBox())
            stopBlinking(); // a click in the box stops the blinking
        return false;
    }

    auto* key = static_cast<QKeyEvent*>(event);
    KeyContext context;
    context.tab = m_tabs->currentIndex();
    context.deleteMode = m_deleteMode;
    if (const auto command = routeKey(key->key(), key->modifiers(), context)) {
        runCommand(*command);
        return true;
    }
    if (watched == barcodeBox())
        return handleBarcodeKey(key);
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
        return handlePaymentEnter(watched) || handleCustomerEnter(watched);
    return false;
}

bool SalesWindow::handleBarcodeKey(QKeyEvent* key)
{
    stopBlinking();
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (!barcodeBox()->text().isEmpty() && !m_deleteMode)
            enterBarcode();
        return true;
    case Qt::Key_Delete:
        if (!m_deleteMode)
            armDeleteMode();
        return false;
    default:
        return false;
    }
}

bool SalesWindow::handlePaymentEnter(QObject* watched)
{
    for (int i = 0; i < 2; ++i) {
        const SaleTabWidget::Fields& w = fields(i);
        SaleTab* s = m_sales[static_cast<size_t>(i)];
        if (watched == w.nkit)
            s->fillCard();
        else if (watched == w.krd)
            s->fillCash();
        else if (watched == w.para)
            s->recomputePayment();
        else
            continue; // the recomputation shows itself through the sale's signal
        focusBarcode();
        return true;
    }
    return false;
}

bool SalesWindow::handleCustomerEnter(QObject* watched)
{
    for (SaleTabWidget* page : m_pages) {
        if (QLineEdit* next = page->nextCustomerField(watched)) {
            next->setFocus();
            selectAllText(next);
            return true;
        }
    }
    return false;
}

void SalesWindow::runCommand(SalesCommand command)
{
    switch (command) {
    case SalesCommand::FocusBarcode: focusBarcode(); break;
    case SalesCommand::ReceiptSave: saveSale(true); break;
    case SalesCommand::Quantity: editQuantity(); break;
    case SalesCommand::InvoicePrint: checkInvoiceCustomer(); break;
    case SalesCommand::InvoiceSave: saveSale(false); break;
    case SalesCommand::CashShare: fillCashShare(); break;
    case SalesCommand::CardShare: fillCardShare(); break;
    case SalesCommand::CashHandedOver: enterCashHandedOver(); break;
    case SalesCommand::ReturnInvoicePrint: checkReturnInvoiceCustomer(); break;
    case SalesCommand::ReturnSave: saveReturn(); break;
    case SalesCommand::SelectUp:
    case SalesCommand::SelectDown:
        if (SaleTab* s = activeSale())
            s->moveSelection(command == SalesCommand::SelectUp); // the page repaints the band
        break;
    case SalesCommand::LeaveDeleteMode: leaveDeleteMode(); break;
    case SalesCommand::DeleteLine:
        for (SaleTab* s : m_sales)
            s->resetCash();
        deleteSelectedLine();
        break;
    case SalesCommand::ForcedReceipt: printReceiptNow(); break;
    case SalesCommand::CopyPosFile: m_exchange->copyPosFile(); break;
    case SalesCommand::CashBook:
        CashBookWindow::run(m_folder, m_params.kasadefterip, this);
        focusBarcode();
        break;
    case SalesCommand::Administrator: openDailyTotals(); break;
    default:
        break; // commands of windows the till does not have yet
    }
}

void SalesWindow::enterBarcode()
{
    SaleTab* s = activeSale();
    if (!s)
        return;
    s->resetCash();
    afterEntry(ProductLookup(m_folder.urunDbs(), m_params.fytno).enterBarcode(*s, barcodeBox()->text()));
}

void SalesWindow::enterStockCode(const QString& stockCode)
{
    SaleTab* s = activeSale();
    if (!s)
        return;
    const EntryOutcome outcome = ProductLookup(m_folder.urunDbs(), m_params.fytno).enterStockCode(*s, stockCode);
    if (outcome.kind == EntryOutcome::Failed && outcome.storeUnreachable)
        mesajgoster(QStringLiteral("Veritabanı Bağlantısı Kurulamadı..."), MsgTitle::Uyari, MsgIcon::Error, MsgButtons::Ok);
    afterEntry(outcome);
}

void SalesWindow::afterEntry(const EntryOutcome& outcome)
{
    // The sale shows its own changes; the box is emptied for the next scan.
    if (outcome.found && isOn(m_settings.bulses))
        m_foundSound->play();
    barcodeBox()->clear();
    if (outcome.kind == EntryOutcome::NotFound || outcome.kind == EntryOutcome::Failed) {
        if (isOn(m_settings.bulmases))
            m_notFoundSound->play();
        startBlinking();
    }
    focusBarcode();
}

bool SalesWindow::isBlinking() const
{
    return m_blinkTimer->isActive();
}

void SalesWindow::startBlinking()
{
    if (m_deleteMode)
        return;
    m_blinkRed = false;
    m_blinkTimer->start();
}

void SalesWindow::stopBlinking()
{
    if (m_deleteMode || !m_blinkTimer->isActive())
        return;
    m_blinkTimer->stop();
    m_blinkRed = false;
    barcodeBox()->setStyleSheet(QString());
}

void SalesWindow::armDeleteMode()
{
    SaleTab* s = activeSale();
    if (!s || s->isEmpty())
        return;
    stopBlinking();
    barcodeBox()->setStyleSheet(QStringLiteral("QLineEdit{background:rgb(255,0,0); color:palette(base);}"));
    m_deleteMode = true;
}

void SalesWindow::leaveDeleteMode()
{
    barcodeBox()->setStyleSheet(QString());
    m_deleteMode = false;
}

void SalesWindow::deleteSelectedLine()
{
    SaleTab* s = activeSale();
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
    if (!s || s->isEmpty() || s->selected() < 0)
        return;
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
    barcodeBox()->setFocus();
}

void SalesWindow::selectAllIn(QLineEdit* box)
{
    box->setFocus();
    selectAllText(box);
}

void SalesWindow::fillCashShare()
{
    const int index = m_tabs->currentIndex();
    if (SaleTab* s = sale(index)) {
        s->fillCash();
        selectAllIn(fields(index).nkit);
    }
}

void SalesWindow::fillCardShare()
{
    const int index = m_tabs->currentIndex();
    if (SaleTab* s = sale(index)) {
        s->fillCard();
        selectAllIn(fields(index).krd);
    }
}

void SalesWindow::enterCashHandedOver()
{
    const int index = m_tabs->currentIndex();
    if (sale(index))
        selectAllIn(fields(index).para);
}

void SalesWindow::clearCustomer()
{
    if (SaleTab* s = activeSale()) {
        s->setCustomer(SaleCustomer{}); // the new e-document box keeps its state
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
    if (c.unvn.isEmpty() || c.vno.isEmpty() || c.vd.isEmpty() || c.shr.isEmpty()) {
        mesajgoster(QStringLiteral("Faturası Çıkıtıs İçin (Cari Ünvanı,Yetkili Adı,Vergi No,Vergi Dairesi,Adres,Şehir) "
                                   "Bilgileri Gerekiyor..."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
        return;
    }
    QMenu menu(this);
    menu.setObjectName(m_tabs->currentIndex() == 0 ? QStringLiteral("fatyazdirma") : QStringLiteral("fatyazdirma2"));
    menu.addAction(QStringLiteral("Kdv Dahil"));
    menu.addAction(QStringLiteral("Kdv Hariç"));
    menu.exec(QCursor::pos());
}

void SalesWindow::checkReturnInvoiceCustomer()
{
    SaleTab* s = activeSale();
    if (!s || s->isEmpty())
        return;
    if (s->customer.unvn.isEmpty() || s->customer.vno.isEmpty()) {
        mesajgoster(QStringLiteral("İade Faturası İçin ünvanına Kişi İsmi.Vergi Numarasına TcKimlik Numarası "
                                   "Yazılması Gerekiyor..."),
                    MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    }
}

void SalesWindow::openDailyTotals()
{
    if (AdminLoginDialog::run(m_folder, this)) {
        DailyTotalsWindow totals(m_folder, this);
        totals.exec();
    }
    focusBarcode();
}

void SalesWindow::showInvoiceNumber()
{
    SaleTab* s = activeSale();
    const Numbering::InvoiceCounters::Shown shown = m_invoice.show(m_store, s ? s->customer.tag : QString());
    if (!shown.error.isEmpty())
        duzmesaj(shown.error);
    else
        m_header->invoiceNumberBox()->setText(shown.number);
}

Checkout::ReceiptJob SalesWindow::receiptJob(const SaleTab& s) const
{
    const ReceiptData data{m_header->receiptNumberBox()->text(), Clock::now(), s.lines(), s.sttop, s.kdvtop, s.gentop,
                           s.para, s.prust, m_status[3]->property("kod").toString(), m_status[3]->text()};
    return Checkout::ReceiptJob{m_settings.yazici1, m_receipt, data};
}

Checkout::Request SalesWindow::checkoutRequest(const SaleTab& s) const
{
    Checkout::Request request;
    request.sale = MovementFile::fromSaleTab(s, m_header->receiptNumberBox()->text(),
                                             m_header->invoiceNumberBox()->text(), Clock::now());
    request.amount = Num::parseOr(s.gentop, 0);
    return request;
}

bool SalesWindow::reportCheckout(const Checkout::Result& result)
{
    if (!result.recorded) {
        mesajgoster(result.error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
        return false;
    }
    for (const QString& warning : result.warnings)
        mesajgoster(warning, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    m_header->receiptNumberBox()->setText(result.nextReceiptNumber);
    return true;
}

void SalesWindow::saveSale(bool receipt)
{
    const int index = m_tabs->currentIndex();
    SaleTab* s = sale(index);
    if (!s || s->isEmpty())
        return;
    m_receiptMode = receipt;
    const std::optional<DailyTotals::Kind> kind =
        RecordTypeDialog::ask(RecordTypeDialog::Mode::Sale, Num::parseOr(s->gentop, 0), this);
    if (kind) {
        Checkout::Request request = checkoutRequest(*s);
        request.dailyTotal = kind;
        request.invoice = &m_invoice;
        if (receipt && isOn(m_settings.yazdirma))
            request.receipt = receiptJob(*s);
        if (receipt)
            request.posFile = Checkout::PosFileJob{DailyTotals::choiceText(*kind), m_params.kredino};
        const Checkout::Result result = Checkout(m_folder, m_registerName).record(request);
        if (reportCheckout(result)) {
            m_receiptMode = false;
            s->clear(m_settings.carikod, m_settings.cari);
            s->setCustomer(SaleCustomer{});
            fields(index).check->setChecked(false);
            showInvoiceNumber();
            if (result.posFileWritten)
                m_exchange->copyPosFile();
            m_exchange->sendMovementFiles();
        }
    }
    m_receiptMode = false;
    focusBarcode();
}

void SalesWindow::saveReturn()
{
    SaleTab* s = activeSale();
    if (!s || s->isEmpty())
        return;
    const std::optional<DailyTotals::Kind> kind =
        RecordTypeDialog::ask(RecordTypeDialog::Mode::Return, Num::parseOr(s->gentop, 0), this);
    if (kind == DailyTotals::Kind::Iade) {
        Checkout::Request request = checkoutRequest(*s);
        request.asReturn = true;
        request.dailyTotal = kind;
        if (reportCheckout(Checkout(m_folder, m_registerName).record(request)))
            s->clear(m_settings.carikod, m_settings.cari);
    }
    focusBarcode();
}

void SalesWindow::printReceiptNow()
{
    const QString warning = Checkout::printReceipt(receiptJob(*m_sales[0]));
    if (!warning.isEmpty())
        mesajgoster(warning, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    focusBarcode();
}

bool SalesWindow::exchangeBusy() const
{
    return m_exchange->busy();
}

void SalesWindow::showExchangeStatus(const QString& text)
{
    m_exchangeLabel->setText(text);
}

void SalesWindow::runExchange()
{
    m_exchange->update();
}
