// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/tray_window.h"

#include "app/sales_window.h"
#include "config/settings_events.h"
#include "config/settings_login_dialog.h"
#include "config/settings_store.h"
#include "invoice/layout_designer.h"
#include "shell/connection_window.h"
#include "shell/host_connection.h"
#include "shell/message.h"
#include "shell/passive_window.h"
#include "shell/version.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The program's icon (the launcher's SVG); a drawn "K" where Qt cannot read SVG.
QPixmap programPixmap(int size)
{
    QPixmap pm = QIcon(QStringLiteral(":/kasapro/kasapro.svg")).pixmap(size, size);
    if (!pm.isNull())
        return pm;
    pm = QPixmap(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(31, 59, 87));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(1, 1, size - 2, size - 2), size / 5.0, size / 5.0);
    p.setPen(QColor(61, 255, 122));
    QFont f = p.font();
    f.setBold(true);
    f.setPixelSize(size * 9 / 16);
    p.setFont(f);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QStringLiteral("K"));
    return pm;
}

// The tray's icon; with `mark` set, a dot of that colour over it (the
// connection under way blinks it).
QIcon trayIcon(const QColor& mark = QColor())
{
    QPixmap pm = programPixmap(32);
    if (mark.isValid()) {
        QPainter p(&pm);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1.5));
        p.setBrush(mark);
        p.drawEllipse(QRectF(19, 19, 12, 12));
    }
    return QIcon(pm);
}

void showAbout(QWidget* parent)
{
    auto* about = new QDialog(parent);
    about->setObjectName(QStringLiteral("kakknd"));
    about->setWindowTitle(QStringLiteral("HAKKINDA"));
    about->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(about);
    auto* picture = new QLabel(about);
    picture->setPixmap(programPixmap(64));
    picture->setAlignment(Qt::AlignCenter);
    auto* name = new QLabel(programCaption(), about);
    name->setAlignment(Qt::AlignCenter);
    QFont f = name->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    name->setFont(f);
    layout->addWidget(picture);
    layout->addWidget(name);
    layout->setContentsMargins(40, 24, 40, 24);
    about->show();
}

} // namespace

TrayWindow::TrayWindow(ProgramFolder folder, PrinterService* printers)
    : m_folder(std::move(folder)), m_printers(printers)
{
    setObjectName(QStringLiteral("strt"));
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("men"));
    m_salesWindowAction = m_menu->addAction(QStringLiteral("Satış Faturası   "), this, [this] { showSalesWindow(); });
    m_salesWindowAction->setObjectName(QStringLiteral("stftr"));
    m_salesWindowAction->setEnabled(false);
    m_menu->addAction(QStringLiteral("Ayarlar   "), this, &TrayWindow::openSettingsLogin)->setObjectName(QStringLiteral("ayr"));
    m_menu->addAction(QStringLiteral("Yazdırma Tasarımı"), this, [this] {
        QString error;
        if (!LayoutDesigner::start(m_folder, &error))
            showMessage(error, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    })->setObjectName(QStringLiteral("yaztas"));
    m_menu->addAction(QStringLiteral("Yardım"))->setObjectName(QStringLiteral("yrd"));
    m_menu->addAction(QStringLiteral("Hakkında   "), this, [this] { showAbout(m_sales); })
        ->setObjectName(QStringLiteral("hknd"));
    m_menu->addAction(QStringLiteral("Çıkış"), qApp, &QApplication::quit)->setObjectName(QStringLiteral("cik"));

    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        m_tray = new QSystemTrayIcon(trayIcon(), this);
        m_tray->setObjectName(QStringLiteral("sys1"));
        m_tray->setToolTip(QStringLiteral("KASAPRO"));
        connect(m_tray, &QSystemTrayIcon::activated, this, [this] { m_menu->popup(QCursor::pos()); });
        m_tray->show();
    }
    m_host = new HostConnection(this);
    connect(m_host, &HostConnection::connectFinished, this, &TrayWindow::finishHostConnection);
    connect(SettingsEvents::instance(), &SettingsEvents::saved, this, &TrayWindow::reconnectAfterSave);
    m_animation = new QTimer(this);
    m_animation->setInterval(500);
    connect(m_animation, &QTimer::timeout, this, [this] {
        m_animationLit = !m_animationLit;
        if (m_tray)
            m_tray->setIcon(trayIcon(m_animationLit ? QColor(255, 196, 0) : QColor()));
    });

    // With a tray icon the program lives on after the sales window closes;
    // without one, closing the sales window ends it.
    QApplication::setQuitOnLastWindowClosed(!m_tray);
}

TrayWindow::~TrayWindow()
{
    delete m_sales;
}

SalesWindow* TrayWindow::showSalesWindow()
{
    if (!m_sales)
        m_sales = new SalesWindow(m_folder, TillServices{m_host, m_printers}); // it carries the program's caption itself
    m_sales->showMaximized();
    m_sales->raise();
    m_sales->activateWindow();
    m_salesWindowAction->setEnabled(true);
    return m_sales;
}

ConnectionWindow* TrayWindow::connectionWindow() const
{
    return m_connection;
}

void TrayWindow::startHostConnection()
{
    WorkstationSettings settings;
    SettingsStore(m_folder).read(settings, {QStringLiteral("server")});
    // No host configured: no attempt and no connection window.
    if (settings.server.trimmed().isEmpty())
        return;
    runHostConnection(false);
}

namespace {

HostSettings storedHostSettings(const ProgramFolder& folder)
{
    WorkstationSettings stored;
    SettingsStore(folder).read(stored, {QStringLiteral("server")});
    HostSettings settings;
    settings.server = stored.server;
    settings.sql = stored.sql;
    settings.msql = stored.msql;
    settings.kuladi = stored.kuladi;
    settings.sifre = stored.serverSifre;
    return settings;
}

bool sameHost(const HostSettings& a, const HostSettings& b)
{
    return a.server == b.server && a.sql == b.sql && a.msql == b.msql && a.kuladi == b.kuladi && a.sifre == b.sifre;
}

} // namespace

void TrayWindow::runHostConnection(bool fromButton)
{
    // Read afresh at every run.
    m_lastHost = storedHostSettings(m_folder);
    m_connectFromButton = fromButton;
    m_host->connectToHost(m_lastHost);
}

void TrayWindow::reconnectAfterSave()
{
    // New host settings, or the old ones while the host is not reached: a
    // new run, reported like one the cashier started.
    const HostSettings now = storedHostSettings(m_folder);
    if (now.server.trimmed().isEmpty() || m_host->isConnecting())
        return;
    if (sameHost(now, m_lastHost) && m_host->companyOpen())
        return;
    runHostConnection(true);
}

void TrayWindow::finishHostConnection(const HostConnectResult& result)
{
    // A run the cashier started reports every failure; the one at start
    // only opens the connection window, so the till is not held up.
    // A run of the host watch only shows in the status bar: the host being
    // away for a while must not open windows again and again.
    if (m_connectFromButton && !result.watch) {
        for (const QString& error : result.errors)
            showMessage(error, MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    }
    if (result.companyOpen) {
        m_salesWindowAction->setEnabled(true);
        setTrayAnimated(false);
    }
    // The run at start shows its failure once, in the connection window,
    // also when only the company database stayed closed.
    if (!result.watch && (!result.masterOpen || (!m_connectFromButton && !result.errors.isEmpty())))
        showConnectionWindow(result.errors.value(0));
}

void TrayWindow::showConnectionWindow(const QString& error)
{
    if (!m_connection) {
        m_connection = new ConnectionWindow(m_host, m_sales);
        m_connection->setAttribute(Qt::WA_DeleteOnClose);
        connect(m_connection, &ConnectionWindow::connectRequested, this, [this] { runHostConnection(true); });
        connect(m_connection, &ConnectionWindow::settingsRequested, this,
                [this] { SettingsLoginDialog::runLogin(m_folder, m_host, m_connection); });
    }
    if (!m_host->masterOpen())
        setTrayAnimated(true);
    if (!error.isEmpty())
        m_connection->showError(error);
    // Beside the sale, never on its lines: in the top right corner, over the header band.
    if (m_sales) {
        m_connection->adjustSize();
        const QRect area = m_sales->geometry();
        m_connection->move(area.right() - m_connection->width() - 24, area.top() + 4);
    }
    // It opens by itself: the cashier scanning meanwhile keeps the barcode box.
    showWithoutTakingKeys(m_connection, m_sales);
}

void TrayWindow::openSettingsLogin()
{
    SettingsLoginDialog::showLogin(m_folder, m_host, m_sales);
}

void TrayWindow::setTrayAnimated(bool on)
{
    if (on) {
        m_animation->start();
        return;
    }
    m_animation->stop();
    if (m_tray)
        m_tray->setIcon(trayIcon());
}
