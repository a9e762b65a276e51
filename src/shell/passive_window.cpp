// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/passive_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QWidget>

namespace {

// Watches the keys of one window until the user clicks into it.
class KeyReturner : public QObject {
public:
    KeyReturner(QWidget* window, QWidget* home)
        : QObject(window), m_window(window), m_home(home)
    {
        qApp->installEventFilter(this);
    }
    ~KeyReturner() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !m_home || widget->window() != m_window)
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::NonClientAreaMouseButtonPress:
            // The user reached for the window: from now on it is theirs.
            m_window->setProperty("kasapro_keyReturner", false);
            deleteLater();
            qApp->removeEventFilter(this);
            return false;
        case QEvent::WindowActivate:
            if (widget == m_window)
                giveBack();
            return false;
        case QEvent::ShortcutOverride:
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            QWidget* target = giveBack();
            const auto* key = static_cast<QKeyEvent*>(event);
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text(), key->isAutoRepeat(),
                           static_cast<ushort>(key->count()));
            QCoreApplication::sendEvent(target, &copy);
            return true;
        }
        default:
            return false;
        }
    }

private:
    // The home window active again; the field that gets the keys.
    QWidget* giveBack()
    {
        if (!m_home->isActiveWindow())
            m_home->activateWindow();
        QWidget* target = m_home->focusWidget() ? m_home->focusWidget() : m_home.data();
        target->setFocus(Qt::OtherFocusReason);
        return target;
    }

    QPointer<QWidget> m_window;
    QPointer<QWidget> m_home;
};

} // namespace

void showWithoutTakingKeys(QWidget* window, QWidget* home)
{
    if (!home)
        home = QApplication::activeWindow();
    if ((!home || home == window) && window->parentWidget())
        home = window->parentWidget()->window();
    window->setAttribute(Qt::WA_ShowWithoutActivating);
    // Once per window: shown again (a second failed connection), it keeps its watcher.
    if (home && home != window && !window->property("kasapro_keyReturner").toBool()) {
        window->setProperty("kasapro_keyReturner", true);
        new KeyReturner(window, home->window());
    }
    window->show();
}
