// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>

class QSoundEffect;

// Plays one sound file asynchronously; silent on a machine without an
// audio device (a sound there would report ready and never end).
class SoundPlayer : public QObject {
    Q_OBJECT
public:
    SoundPlayer(QString file, QObject* parent = nullptr);
    void play();

private:
    QString m_file;
    QSoundEffect* m_effect = nullptr;
};
