// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/dialog_scan_guard.h"

#include <QCoreApplication>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace {

bool isTextField(const QWidget* w)
{
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return combo->isEditable();
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w)
        || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w);
}

} // namespace

bool DialogScanGuard::watches(const QWidget* window)
{
    if (!window)
        return false;
    // The windows a barcode-taking window opens (a customer's record) take them too.
    for (const QWidget* w = window; w; w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        if (w->property("takesScans").toBool())
            return false;
    }
    return window->isModal() || window == QApplication::activeModalWidget() || window->windowType() == Qt::Popup;
}

qint64 DialogScanGuard::timeOf(const QKeyEvent& key)
{
    // The window system's time when it gives one; keys made by the program itself carry none.
    if (key.timestamp() != 0)
        return static_cast<qint64>(key.timestamp());
    if (!m_clock.isValid())
        m_clock.start();
    return m_clock.elapsed();
}

bool DialogScanGuard::handleKey(QWidget* target, const QKeyEvent& key, int salesFinished)
{
    QWidget* window = target->window();
    // A key no widget takes goes on to the parents, through here again: it counts once.
    if (target != (window->focusWidget() ? window->focusWidget() : window))
        return false;
    const qint64 ms = timeOf(key);
    if (window != m_window) {
        m_burst.reset();
        m_window = window;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    const QString text = key.text();
    if (!enter) {
        if (text.size() == 1 && text.at(0).isPrint() && !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (m_burst.startsNew(ms)) {
                m_field = qobject_cast<QLineEdit*>(target);
                m_fieldText = m_field ? m_field->text() : QString();
            }
            m_burst.addCharacter(text.at(0), ms);
        } else if (!key.isAutoRepeat() && key.key() != Qt::Key_Shift) {
            m_burst.reset();
        }
        return false;
    }
    const QString barcode = m_burst.finish(ms, isTextField(target));
    if (barcode.isEmpty())
        return false;
    // The burst's characters went into the field: it gets its text back.
    if (m_field)
        m_field->setText(m_fieldText);
    m_field = nullptr;
    m_held.append({barcode, salesFinished});
    // A window that can say so shows that the scan is kept.
    if (window->metaObject()->indexOfMethod("showHeldScan(QString)") >= 0)
        QMetaObject::invokeMethod(window, "showHeldScan", Qt::DirectConnection, Q_ARG(QString, barcode));
    return true;
}

QList<DialogScanGuard::Held> DialogScanGuard::takeHeld()
{
    QList<Held> held;
    held.swap(m_held);
    return held;
}

void DialogScanGuard::typeScanInto(QLineEdit* box, const QString& barcode)
{
    const QString typed = box->text();
    box->setText(barcode);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &enter);
    if (box->text().isEmpty())
        box->setText(typed);
}
