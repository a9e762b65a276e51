#include "entry_log.h"

#include <QFile>

#include <unistd.h>

bool appendLine(const QString& path, const QByteArray& line, QString* error)
{
    QFile file(path);
    // Unbuffered: the write below reaches the file at once, and a failed
    // one leaves nothing behind in a buffer to be retried later.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const qint64 before = file.size();
    const bool written = file.write(line) == line.size() && ::fsync(file.handle()) == 0;
    if (!written) {
        if (error)
            *error = file.errorString();
        if (::ftruncate(file.handle(), before) != 0 && error)
            *error += QStringLiteral(" (dosya eski boyuna döndürülemedi)");
        return false;
    }
    return true;
}
