// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Messages between the till and the bridge process travel as frames: a
// 4-byte big-endian length, then that many bytes of UTF-8 text. A local
// socket delivers bytes in arbitrary pieces; frames give every text back
// whole and in order.
class BridgeFrames {
public:
    static constexpr qint64 kMaxFrame = 1 << 20; // a bigger length means a broken peer

    static QByteArray frame(const QString& text);

    // Adds received bytes.
    void append(const QByteArray& bytes) { m_buffer += bytes; }
    // The next whole text, or nothing until more bytes arrive.
    std::optional<QString> next();
    // A length above kMaxFrame arrived; the stream cannot be read further.
    bool broken() const { return m_broken; }

private:
    QByteArray m_buffer;
    bool m_broken = false;
};
