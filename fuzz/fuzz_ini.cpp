// SPDX-License-Identifier: GPL-3.0-or-later
// The INI reader over arbitrary file bytes, and a key written into such a
// file: the write must keep the file readable and the key must then read back.
#include "shell/inifile.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace {

const char* const kSections[] = {"param", "PARAM", "tutar", "KASALAR", "cari"};
const char* const kKeys[] = {"kasaadi", "nkt", "001", "Kredi", "carigonder"};

QString scratchPath()
{
    const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    return base + QStringLiteral("/kasapro-fuzz-ini-") + QString::number(::getpid()) + QStringLiteral(".tkm");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    static const QString path = scratchPath();
    // The first byte picks the names, so the fuzzer can learn to write them.
    const QString section = QString::fromLatin1(kSections[data[0] % 5]);
    const QString key = QString::fromLatin1(kKeys[(data[0] / 5) % 5]);
    const QByteArray bytes(reinterpret_cast<const char*>(data + 1), static_cast<qsizetype>(size - 1));
    {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
            std::abort();
    }
    const QString before = Ini::readKey(section, key, path);
    if (before.size() > Ini::kMaxValueLength)
        std::abort();
    for (const char* other : kKeys)
        Ini::readKey(section, QString::fromLatin1(other), path);

    const QString value = QStringLiteral("değer ş 1,5");
    if (!Ini::writeKey(section, key, value, path))
        std::abort();
    if (Ini::readKey(section, key, path) != value)
        std::abort(); // the key just written must read back
    QFile::remove(path);
    return 0;
}
