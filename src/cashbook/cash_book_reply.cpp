// SPDX-License-Identifier: GPL-3.0-or-later
#include "cashbook/cash_book_reply.h"

#include "cashbook/cash_book_entry.h"
#include "shell/textcodec.h"

void CashBookReply::add(const QByteArray& piece)
{
    if (m_tooLong)
        return;
    // A piece that would push the total past kMaxBytes drops everything held and marks the reply
    // too long, and later pieces are ignored until clear(). For example, 4000 held plus 200
    // arriving makes 4200, which is over 4096.
    if (m_received.size() + piece.size() > kMaxBytes) {
        m_tooLong = true;
        m_received.clear();
        return;
    }
    m_received += piece;
}

bool CashBookReply::confirmed() const
{
    return !m_tooLong && TextCodec::fromCp1254(m_received) == QLatin1String(CashBook::kConfirmation);
}
