// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/system_reason.h"

#include <cerrno>
#include <cstring>
#include <utility>

// Maps the errno values a cashier is likely to meet to short Turkish phrases. Codes that mean the
// same to the user share one phrase, e.g. EACCES and EPERM.
QString systemReason(int error)
{
    switch (error) {
    case ENOSPC: return QStringLiteral("diskte yer kalmadı");
#ifdef EDQUOT
    case EDQUOT: return QStringLiteral("disk kotası doldu");
#endif
    case EFBIG: return QStringLiteral("dosya izin verilen boyutu aştı");
    case EACCES:
    case EPERM: return QStringLiteral("erişim izni yok");
    case EROFS: return QStringLiteral("disk salt okunur");
    case ENOENT: return QStringLiteral("dosya veya klasör bulunamadı");
    case ENOTDIR: return QStringLiteral("yoldaki bir ad klasör değil");
    case EISDIR: return QStringLiteral("bu ad bir klasörün");
    case EIO: return QStringLiteral("disk veya ağ okuma/yazma hatası");
    case ETIMEDOUT: return QStringLiteral("bağlantı zaman aşımına uğradı");
    case EHOSTDOWN:
    case EHOSTUNREACH:
    case ENETUNREACH:
    case ENETDOWN: return QStringLiteral("ağdaki bilgisayara ulaşılamıyor");
    case EBUSY:
    case ETXTBSY: return QStringLiteral("dosya başka bir program tarafından kullanılıyor");
    case EMFILE:
    case ENFILE: return QStringLiteral("açık dosya sınırına ulaşıldı");
    case ENAMETOOLONG: return QStringLiteral("dosya adı çok uzun");
    case EEXIST: return QStringLiteral("dosya zaten var");
    case ESTALE: return QStringLiteral("ağ klasörü artık geçerli değil");
    default: break;
    }
    // Any other code falls back to strerror's text, decoded as local 8-bit.
    return QString::fromLocal8Bit(std::strerror(error));
}

// Qt's reason texts are matched against these English phrases, ignoring case and surrounding
// spaces, and turned into an errno that systemReason can put in Turkish.
QString systemReasonText(const QString& qtReason)
{
    static const std::pair<const char*, int> known[] = {
        {"No such file or directory", ENOENT}, {"Permission denied", EACCES},
        {"No space left on device", ENOSPC},   {"Too many open files", EMFILE},
        {"Read-only file system", EROFS},      {"Is a directory", EISDIR},
    };
    for (const auto& [english, error] : known) {
        if (qtReason.trimmed().compare(QLatin1String(english), Qt::CaseInsensitive) == 0)
            return systemReason(error);
    }
    // A text not in the table, including a longer or already translated one, is returned
    // unchanged.
    return qtReason;
}
