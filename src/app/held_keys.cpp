// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/held_keys.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace {

// A scan is short: a full barcode or two; anything beyond is not a scan.
constexpr qsizetype kMostHeld = 256;

} // namespace

bool HeldKeys::hold(const QKeyEvent& key)
{
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if (!enter && (key.text().isEmpty() || !key.text().at(0).isPrint()
                   || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))))
        return false;
    if (m_keys.size() < kMostHeld)
        m_keys += enter ? QStringLiteral("\r") : key.text();
    return true;
}

void HeldKeys::release(QWidget* box, bool dropped)
{
    const QString keys = m_keys;
    m_keys.clear();
    if (dropped)
        return;
    for (const QChar c : keys) {
        // Sent as key presses, so the window's own key handling (a scan on
        // Enter) treats them as typed.
        QKeyEvent press(QEvent::KeyPress, c == u'\r' ? Qt::Key_Return : Qt::Key_unknown, Qt::NoModifier,
                        c == u'\r' ? QString() : QString(c));
        QCoreApplication::sendEvent(box, &press);
    }
}
