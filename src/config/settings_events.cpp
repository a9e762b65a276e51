// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/settings_events.h"

SettingsEvents* SettingsEvents::instance()
{
    // One object for the whole program, made on the first call. Windows connect to its saved
    // signal, and the settings window calls notifySaved.
    static SettingsEvents events;
    return &events;
}
