#include "config/settings_events.h"

SettingsEvents* SettingsEvents::instance()
{
    static SettingsEvents events;
    return &events;
}
