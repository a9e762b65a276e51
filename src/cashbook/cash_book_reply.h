// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// The service's reply to one entry: everything received since the entry
// was sent, however many pieces it came in. It confirms the entry only when
// the whole of it is "kayityapildi"; anything around that word never does.
// A reply longer than any real one is wrong: it is kept no further, so a
// peer that floods the till cannot fill its memory.
class CashBookReply {
public:
    static constexpr qsizetype kMaxBytes = 4096;

    void clear()
    {
        m_received.clear();
        m_tooLong = false;
    }
    void add(const QByteArray& piece);
    bool confirmed() const;
    bool tooLong() const { return m_tooLong; }
    // The service said in so many words that it did not store the entry.
    bool refused() const { return m_received == "kayityapilmadi"; }

private:
    QByteArray m_received;
    bool m_tooLong = false;
};
