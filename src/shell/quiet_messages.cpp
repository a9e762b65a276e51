// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/quiet_messages.h"

#include <QLoggingCategory>

#include <atomic>

// Shows warnings and above by default, so the info line that filter writes stays hidden until
// kasapro.sound.info is turned on.
Q_LOGGING_CATEGORY(lcSound, "kasapro.sound", QtWarningMsg)

namespace {

// Handler that was installed before filter. It is atomic because Qt may call filter from any
// thread while install stores it.
std::atomic<QtMessageHandler> previous{nullptr};

void filter(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (QuietMessages::isExpectedNotice(type, message)) {
        // Said again under a category that is silent unless asked for.
        qCInfo(lcSound).noquote() << QStringLiteral("Ses sunucusuna bağlanılamadı, sesler çalınmıyor (%1)").arg(message);
        return;
    }
    if (const QtMessageHandler next = previous.load())
        next(type, context, message);
}

} // namespace

namespace QuietMessages {

bool isExpectedNotice(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg && message == QLatin1String("PulseAudioService: pa_context_connect() failed");
}

void install()
{
    const QtMessageHandler before = qInstallMessageHandler(filter);
    // Skipped when filter is already installed, so a second install does not make filter forward
    // to itself.
    if (before != filter)
        previous.store(before);
}

} // namespace QuietMessages
