// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/bridge_frames.h"

#include <QtEndian>

QByteArray BridgeFrames::frame(const QString& text)
{
    const QByteArray body = text.toUtf8();
    QByteArray out(4, '\0');
    // The length counts UTF-8 bytes, not characters: "ğ" is one character but 2 bytes.
    qToBigEndian<quint32>(static_cast<quint32>(body.size()), out.data());
    return out + body;
}

std::optional<QString> BridgeFrames::next()
{
    if (m_broken || m_buffer.size() < 4)
        return std::nullopt;
    const quint32 length = qFromBigEndian<quint32>(m_buffer.constData());
    // Once broken, the buffer is dropped and every later next() gives nothing.
    if (length > kMaxFrame) {
        m_broken = true;
        m_buffer.clear();
        return std::nullopt;
    }
    const qsizetype whole = 4 + static_cast<qsizetype>(length);
    if (m_buffer.size() < whole)
        return std::nullopt;
    QString text = QString::fromUtf8(m_buffer.constData() + 4, static_cast<qsizetype>(length));
    // Only this frame is removed; bytes of later frames stay, so the caller calls next() until it
    // gives nothing.
    m_buffer.remove(0, whole);
    return text;
}
