// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Tells a scanner's barcode from a cashier's typing in a window that is not
// the barcode box: characters arriving at scanner speed and ended by Enter.
// Where the keys have no text field to go to, any characters ended by Enter
// are a scan (nothing else would use them; they must not be lost).
class ScanBurst {
public:
    // Longest pause between two keys of one scan, in milliseconds.
    static constexpr qint64 kMostGapMs = 50;
    // Fewest digits typed into a text field that make a scan.
    static constexpr int kFewestDigits = 6;

    // A printable character at `ms`.
    void addCharacter(QChar c, qint64 ms);
    // Enter at `ms`: the barcode it ends, or an empty text when the keys
    // before it were typing. The burst starts over either way.
    QString finish(qint64 ms, bool intoTextField);
    // Any other key: the burst starts over.
    void reset();
    // True when the next character starts a new burst (the last came too long ago).
    bool startsNew(qint64 ms) const;
    bool isEmpty() const { return m_text.isEmpty(); }

private:
    QString m_text;
    qint64 m_lastMs = 0;
};
