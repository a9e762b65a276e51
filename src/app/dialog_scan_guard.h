// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/scan_burst.h"

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QString>

class QKeyEvent;
class QLineEdit;
class QWidget;

// Keeps a scan from answering a window that sits over the sales window (the
// record-type dialog, the quantity window, a question): a barcode burst that
// arrives there is taken back out of the window's field, its Enter never
// reaches a default button, and the barcode is held for the sale. Windows
// that search by barcode themselves set the property `takesScans`.
class DialogScanGuard {
public:
    struct Held {
        QString barcode;
        int salesFinished = 0; // the window's count of sales finished when it was held
    };

    // True for a key that goes to `window` while the guard watches it.
    static bool watches(const QWidget* window);
    // A held scan typed into the barcode box as the scanner would have:
    // the box's own rules for a scan apply; what was typed there stays.
    static void typeScanInto(QLineEdit* box, const QString& barcode);
    // A key pressed in `target` (of a watched window); true when used up.
    // `salesFinished` is stored with a barcode held now.
    bool handleKey(QWidget* target, const QKeyEvent& key, int salesFinished);
    bool hasHeld() const { return !m_held.isEmpty(); }
    QList<Held> takeHeld();

private:
    qint64 timeOf(const QKeyEvent& key);

    ScanBurst m_burst;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_window;
    // The text field the burst is typed into and its text before the burst.
    QPointer<QLineEdit> m_field;
    QString m_fieldText;
    QList<Held> m_held;
};
