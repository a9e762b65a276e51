// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "shell/host_settings.h"

#include <QPointer>
#include <QWidget>

class ConnectionWindow;
class HostConnection;
class PrinterService;
class QAction;
class QMenu;
class QTimer;
struct HostConnectResult;
class QSystemTrayIcon;
class SalesWindow;

// The hidden tray window "strt": the tray icon and its menu, and the sales
// window it opens. Without a system tray the program runs on the sales
// window alone.
class TrayWindow : public QWidget {
    Q_OBJECT
public:
    // Owns the host connection and lends it, with `printers`, to the windows it opens.
    explicit TrayWindow(ProgramFolder folder, PrinterService* printers = nullptr);
    // Takes the sales window with it (and so its exchange thread).
    ~TrayWindow() override;

    // Opens (or raises) the sales window with its caption.
    SalesWindow* showSalesWindow();
    QMenu* menu() const { return m_menu; }
    bool hasTray() const { return m_tray != nullptr; }
    HostConnection* host() const { return m_host; }
    ConnectionWindow* connectionWindow() const;

    // At start: with a `server` set, connects in the background and shows
    // the connection window only if the master database stays closed.
    void startHostConnection();
    // "Ayarlar   ": the settings login, not modal.
    void openSettingsLogin();

private:
    void runHostConnection(bool fromButton);
    // After the settings are saved: a new connection run when the host settings changed or the host is not reached.
    void reconnectAfterSave();
    void finishHostConnection(const HostConnectResult& result);
    void showConnectionWindow(const QString& error);
    void setTrayAnimated(bool on);

    ProgramFolder m_folder;
    QMenu* m_menu = nullptr;
    QAction* m_salesWindowAction = nullptr;
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<SalesWindow> m_sales;
    HostConnection* m_host = nullptr;
    PrinterService* m_printers = nullptr;
    QPointer<ConnectionWindow> m_connection;
    QTimer* m_animation = nullptr;
    HostSettings m_lastHost;
    bool m_connectFromButton = false;
    bool m_animationLit = false;
};
