// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QKeyEvent;
class QWidget;

// The scans typed while the sales window is disabled (connecting to the
// register, up to the unlock time): a scanner does not wait, so its digits
// and Enter are held and typed into the barcode box once the window is
// usable again, instead of being lost.
class HeldKeys {
public:
    // True when the key was held: a character or Enter. Other keys
    // (commands) are not held; they are dropped as before.
    bool hold(const QKeyEvent& key);
    // Types the held keys into `box`, as the scanner would have, and forgets
    // them; `dropped`: something else has the keys now, so they are only forgotten.
    void release(QWidget* box, bool dropped = false);

private:
    QString m_keys; // Enter as '\r'
};
