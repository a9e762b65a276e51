// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Shows a window that opened by itself (the host connection, an alert from
// the register) without taking the keyboard: it is shown without being
// activated, and a key that reaches it anyway before the user has clicked
// into it goes on to the field that has the focus in `home` (by default the
// window the user is working in, else the new window's parent), so a barcode
// scanned at that moment is not lost. Once the user clicks into the window
// it takes its keys like any other.
void showWithoutTakingKeys(QWidget* window, QWidget* home = nullptr);
