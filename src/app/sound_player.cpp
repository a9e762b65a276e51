// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sound_player.h"

#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

SoundPlayer::SoundPlayer(QString file, QObject* parent)
    : QObject(parent), m_file(std::move(file))
{
}

void SoundPlayer::play()
{
    // With no audio output the call returns before any effect exists, so a later call, once an
    // output appears, still creates it.
    if (QMediaDevices::audioOutputs().isEmpty())
        return;
    // The effect is made on the first play that finds an output and reused afterwards; its source
    // is set only then.
    if (!m_effect) {
        m_effect = new QSoundEffect(this);
        m_effect->setSource(QUrl::fromLocalFile(m_file));
    }
    m_effect->play();
}
