// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "folder_setup.h"
#include "laid_out_folder.h"
#include "modal.h"
#include "app/sales_window.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>

// A program folder laid out by kur's own code and the sales window open on
// it, with the keys a cashier would press. Window tests derive from it (or
// hold one per till).
class TillFixture {
public:
    std::unique_ptr<QTemporaryDir> m_dir;
    QPointer<SalesWindow> m_window;
    TillServices services; // what the owner of the till lends its window

    static SetupOptions defaultOptions()
    {
        SetupOptions options;
        options.overwrite = true;
        return options;
    }

    // `prepare` changes the folder before the window opens. True once the
    // window is active with the focus in the barcode box.
    bool openTill(const SetupOptions& options = defaultOptions(),
                  const std::function<void(const ProgramFolder&)>& prepare = {})
    {
        m_dir = std::make_unique<QTemporaryDir>();
        if (!layOutProgramFolder(m_dir->path(), options))
            return false;
        if (prepare)
            prepare(folder());
        m_window = new SalesWindow(folder(), services);
        m_window->resize(1280, 800);
        m_window->show();
        m_window->activateWindow();
        return QTest::qWaitForWindowActive(m_window)
            && QTest::qWaitFor([this] { return QApplication::focusWidget() == box(); });
    }

    // Empties the first sale, so that no question stops the closing, and closes the window.
    void closeTill()
    {
        cancelModalWaits();
        if (m_window) {
            m_window->sale(0)->clear(QString(), QString());
            m_window->close();
        }
        if (!QTest::qWaitFor([this] { return !m_window; }))
            qWarning("the sales window did not close");
    }

    ProgramFolder folder() const { return ProgramFolder(m_dir->path()); }

    template <typename T>
    T* field(const char* name) const
    {
        T* w = m_window->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qFatal("no field %s", name);
        return w;
    }
    QLineEdit* box() const { return field<QLineEdit>("srvadi"); }
    // The text of a label or an input field.
    QString text(const char* name) const
    {
        if (auto* l = m_window->findChild<QLabel*>(QString::fromLatin1(name)))
            return l->text();
        return field<QLineEdit>(name)->text();
    }

    void scan(const QString& barcode) const
    {
        box()->setFocus();
        QTest::keyClicks(box(), barcode);
        QTest::keyClick(box(), Qt::Key_Return);
    }
    // A barcode as a scanner types it into `target`: its characters a few
    // milliseconds apart and Enter right after, stamped as the window system
    // stamps them, whatever the machine's load.
    static void scanInto(QWidget* target, const QString& barcode)
    {
        static quint64 stamp = 1000000;
        stamp += 10000; // a pause before every scan
        auto send = [target](int key, const QString& text) {
            for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::NoModifier, text);
                event.setTimestamp(stamp);
                QCoreApplication::sendEvent(target, &event);
            }
            stamp += 8;
        };
        for (const QChar c : barcode)
            send(c.isDigit() ? Qt::Key_0 + c.digitValue() : Qt::Key_unknown, QString(c));
        send(Qt::Key_Return, QString());
    }
    // A key to whatever has the focus in the window.
    void key(int k, Qt::KeyboardModifiers mods = Qt::NoModifier) const
    {
        QTest::keyClick(focusIn(m_window), static_cast<Qt::Key>(k), mods);
    }
};
