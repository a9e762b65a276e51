// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/connection_window.h"

#include "shell/host_connection.h"
#include "ui_connection_window.h"

#include <QShortcut>
#include <QTimer>

ConnectionWindow::ConnectionWindow(HostConnection* host, QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::ConnectionWindow>()), m_host(host)
{
    m_ui->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_ui->bagla->setEnabled(!m_host->masterOpen());
    connect(m_ui->bagla, &QPushButton::clicked, this, [this] {
        m_ui->bagla->setEnabled(false);
        emit connectRequested();
    });
    connect(m_ui->ayarlar, &QPushButton::clicked, this, &ConnectionWindow::settingsRequested);
    // The window never takes the keys (the cashier keeps scanning), so its
    // closing key works from every window of the till.
    connect(m_ui->kapat, &QPushButton::clicked, this, &QWidget::close);
    auto* closeKey = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_B), this);
    closeKey->setContext(Qt::ApplicationShortcut);
    connect(closeKey, &QShortcut::activated, this, [this] {
        if (isVisible())
            close();
    });
    connect(m_host, &HostConnection::connectStarted, this, [this] {
        m_ui->durum->setText(QStringLiteral("Lütfen Bekleyiniz..."));
        followHost();
    });
    connect(m_host, &HostConnection::connectFinished, this, [this](const HostConnectResult& r) {
        if (!r.masterOpen)
            showError(r.errors.value(0));
        followHost();
    });
    // The host may have changed before the window was shown.
    QTimer::singleShot(0, this, &ConnectionWindow::followHost);
}

ConnectionWindow::~ConnectionWindow() = default;

void ConnectionWindow::showError(const QString& text)
{
    m_ui->durum->setText(QStringLiteral("Bağlantı Sağlanamadı...\n") + text);
}

void ConnectionWindow::followHost()
{
    if (m_host->masterOpen()) {
        close();
        return;
    }
    // The run goes on beside the window; "Bağlan" waits for it to end.
    m_ui->bagla->setEnabled(!m_host->isConnecting());
}
