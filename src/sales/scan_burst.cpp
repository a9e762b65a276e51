// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/scan_burst.h"

bool ScanBurst::startsNew(qint64 ms) const
{
    // A time earlier than the last key also starts over. With the last key at 1000 ms, a key at
    // 1051 ms (gap 51) starts a new burst.
    return m_text.isEmpty() || ms - m_lastMs > kMostGapMs || ms < m_lastMs;
}

void ScanBurst::addCharacter(QChar c, qint64 ms)
{
    if (startsNew(ms))
        m_text.clear();
    m_text += c;
    m_lastMs = ms;
}

QString ScanBurst::finish(qint64 ms, bool intoTextField)
{
    const QString text = m_text;
    // Checked before the clear below, because startsNew() reads m_text.
    const bool inTime = !startsNew(ms);
    m_text.clear();
    if (text.isEmpty())
        return {};
    if (!intoTextField)
        return text;
    if (!inTime || text.size() < kFewestDigits)
        return {};
    for (const QChar c : text) {
        if (!c.isDigit())
            return {};
    }
    return text;
}

void ScanBurst::reset()
{
    m_text.clear();
}
