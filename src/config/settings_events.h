// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

// Tells open windows that the settings window has saved, so that each
// reloads what it shows (the sales window its look and parameters).
class SettingsEvents : public QObject {
    Q_OBJECT
public:
    static SettingsEvents* instance();
    void notifySaved() { emit saved(); }

signals:
    void saved();
};
