// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QtGlobal>

// Keeps Qt Multimedia's notice that no sound server answered
// ("PulseAudioService: pa_context_connect() failed", printed when the sounds
// first look for an audio device) off the terminal: a till without a sound
// server is silent by design. Every other message, Qt Multimedia's real
// failures included, goes on to the handler that was there before.
// QT_LOGGING_RULES="kasapro.sound.info=true" shows the notice again.
namespace QuietMessages {

void install();

// True for the messages kept off the terminal.
bool isExpectedNotice(QtMsgType type, const QString& message);

} // namespace QuietMessages
