#pragma once

#include <QByteArray>

// The service's reply to one entry: everything received since the entry
// was sent, however many pieces it came in. It confirms the entry only when
// the whole of it is "kayityapildi"; anything around that word never does.
class CashBookReply {
public:
    void clear() { m_received.clear(); }
    void add(const QByteArray& piece) { m_received += piece; }
    bool confirmed() const;
    // The service said in so many words that it did not store the entry.
    bool refused() const { return m_received == "kayityapilmadi"; }

private:
    QByteArray m_received;
};
