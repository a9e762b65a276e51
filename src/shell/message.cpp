// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/message.h"

#include <QTextStream>

namespace {

// Without a window (a tool or a test that did not set an answer) the message
// is written to the error output and answered no.
bool writeToStderr(const MessageRequest& request)
{
    QTextStream err(stderr);
    err << messageCaption(request.title) << ": " << request.text << Qt::endl;
    return false;
}

MessageHandler& handler()
{
    static MessageHandler h = writeToStderr;
    return h;
}

} // namespace

MessageHandler setMessageHandler(MessageHandler h)
{
    MessageHandler previous = std::move(handler());
    handler() = h ? std::move(h) : MessageHandler(writeToStderr);
    return previous;
}

bool showMessage(const QString& text, MsgTitle title, MsgIcon icon, MsgButtons buttons)
{
    // The answer is the handler's return value alone: nothing is kept between calls.
    return handler()(MessageRequest{text, title, icon, buttons, false, QString(), false});
}

bool showMessage(const QString& text, int titleKind, int iconKind, int buttonKind)
{
    return showMessage(text, static_cast<MsgTitle>(titleKind), static_cast<MsgIcon>(iconKind),
                       buttonKind == 2 ? MsgButtons::YesNo : MsgButtons::Ok);
}

bool askBeforeDeleting(const QString& text, MsgTitle title, MsgIcon icon)
{
    return handler()(MessageRequest{text, title, icon, MsgButtons::YesNo, false, QString(), false, true});
}

void showPlainMessage(const QString& text)
{
    handler()(MessageRequest{text, MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok, true, QString(), false});
}

void showErrorBox(const QString& caption, const QString& text)
{
    handler()(MessageRequest{text, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok, true, caption, false});
}

void showNotice(const QString& caption, const QString& text, MsgIcon icon)
{
    handler()(MessageRequest{text, MsgTitle::Dikkat, icon, MsgButtons::Ok, false, caption, true});
}

QString messageCaption(MsgTitle title)
{
    switch (title) {
    case MsgTitle::Tamam: return QStringLiteral("TAMAM");
    case MsgTitle::Dikkat: return QStringLiteral("DİKKAT");
    case MsgTitle::Uyari: return QStringLiteral("UYARI");
    case MsgTitle::Onay: return QStringLiteral("ONAY");
    }
    return QString();
}
