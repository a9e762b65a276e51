#include "cashbook/cash_book_reply.h"

#include "cashbook/cash_book_entry.h"
#include "shell/textcodec.h"

bool CashBookReply::confirmed() const
{
    return TextCodec::fromCp1254(m_received) == QLatin1String(CashBook::kConfirmation);
}
