// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/message.h"

#include <QList>
#include <QStringList>

// Answers every message without showing it: its text is added to `asked`
// and the answer is the first of `answers`, or `otherwise` once they are
// used up. Both lists are the test's own and outlive the handler.
inline void recordMessages(QStringList* asked, QList<bool>* answers, bool otherwise = false)
{
    setMessageHandler([asked, answers, otherwise](const MessageRequest& r) {
        asked->append(r.text);
        return answers->isEmpty() ? otherwise : answers->takeFirst();
    });
}
