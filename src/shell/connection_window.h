// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <memory>

class HostConnection;

namespace Ui {
class ConnectionWindow;
}

// "TKM (ETA SQL BAĞLANTI)": shown while the master database is not open.
// "Bağlan" asks for a new connection run, "Ayarlar" for the settings
// login; the window closes itself once the master database is open, and
// "Kapat [Ctrl+B]" (from any window of the till) closes it.
class ConnectionWindow : public QDialog {
    Q_OBJECT
public:
    explicit ConnectionWindow(HostConnection* host, QWidget* parent = nullptr);
    ~ConnectionWindow() override;

    // The last failure, shown in the window.
    void showError(const QString& text);

signals:
    void connectRequested();
    void settingsRequested();

private:
    // Closes once the master database is open; "Bağlan" only between runs.
    void followHost();

    std::unique_ptr<Ui::ConnectionWindow> m_ui;
    HostConnection* m_host;
};
