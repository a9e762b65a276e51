// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/folder_check.h"

#include "config/localdb.h"
#include "config/start_folder.h"
#include "shell/inifile.h"
#include "shell/system_reason.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFile>
#include <QStringList>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace FolderCheck {

namespace {

// The set-up command under the name the user can run: kasapro-kur when
// installed, the build's kur by its path.
QString repairHint()
{
    // setupTool may give an empty path; the hint then names the installed command.
    const QString tool = StartFolder::setupTool(QCoreApplication::applicationDirPath());
    const QString command = tool.isEmpty() || QFileInfo(tool).fileName() == QLatin1String("kasapro-kur")
        ? QStringLiteral("kasapro-kur")
        : tool;
    // Both %1 markers take the same command from the single arg().
    return QStringLiteral("Programın kurulu olduğu klasörü kontrol edin; yeni bir program klasörünü %1 KLASÖR kurar, "
                          "eksik dosyalarını %1 --tamamla KLASÖR ekler.")
        .arg(command);
}

// Why a file that is there cannot be opened for reading; empty when it can.
QString openProblem(const QString& path)
{
    // The file is really opened rather than trusting permission bits, so the error reflects what
    // the system refuses; errno is read at once, before any other call can change it. O_CLOEXEC
    // keeps the descriptor from leaking into child processes.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemReason(errno);
    ::close(fd);
    return QString();
}

// Why a file is not there or not readable as a file; empty when it is.
QString fileProblem(const QString& path, const QString& folderDir)
{
    const QString name = QFileInfo(path).fileName();
    const QFileInfo info(path);
    // For a missing file the message names the folder searched; for a file of the wrong kind it
    // names the full path.
    if (!info.exists())
        return name + QStringLiteral(" bulunamadı (") + folderDir + u')';
    if (!info.isFile())
        return name + QStringLiteral(" bir dosya değil (") + path + u')';
    const QString reason = openProblem(path);
    if (!reason.isEmpty())
        return name + QStringLiteral(" okunamıyor: ") + reason;
    return QString();
}

} // namespace

bool isUsableRegisterName(const QString& name)
{
    // The name becomes part of file names, so "." and ".." are refused along with the empty name.
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (QChar c : name) {
        // Any path separator, on either platform, and any control character makes the name
        // unusable in a file name.
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    }
    return true;
}

QString registerProblem(const ProgramFolder& folder)
{
    const QString path = folder.paramTkm();
    if (QString problem = fileProblem(path, folder.dir()); !problem.isEmpty())
        return problem;
    // An empty file is caught before the section test so the cashier gets the plainer reason.
    if (QFileInfo(path).size() == 0)
        return QStringLiteral("param.tkm boş: kasa adı okunamıyor");
    if (!Ini::hasSection(QStringLiteral("param"), path))
        return QStringLiteral("param.tkm okunamıyor: içinde [param] bölümü yok (dosya bozuk ya da tanınmayan bir "
                              "kodlamayla kaydedilmiş)");
    const QString name = Ini::readKey(QStringLiteral("param"), QStringLiteral("kasa"), path);
    // A name of spaces only counts as empty, but the separator check below runs on the name as
    // stored, untrimmed.
    if (name.trimmed().isEmpty())
        return QStringLiteral("param.tkm içinde kasa adı (kasa) boş");
    if (!isUsableRegisterName(name))
        return QStringLiteral("param.tkm içindeki kasa adı \"") + name + QStringLiteral("\" dosya adında kullanılamaz");
    return QString();
}

QString settingsStoreProblem(const ProgramFolder& folder)
{
    const QString path = folder.dataDbs();
    if (QString problem = fileProblem(path, folder.dir()); !problem.isEmpty())
        return problem;
    LocalDb db;
    // A trial query on the liste table follows the open: a file that opens but is not the expected
    // store is reported the same way as one that cannot be opened.
    if (!db.open(path) || db.run(QStringLiteral("select id from liste")).failed())
        return QStringLiteral("data.dbs okunamıyor: ayar deposu bozuk");
    return QString();
}

QString openingProblems(const ProgramFolder& folder)
{
    QStringList problems;
    // Each problem gets its consequence for the till appended, and both may be reported together.
    if (const QString p = registerProblem(folder); !p.isEmpty())
        problems.append(p + QStringLiteral(".\nKasa adı olmadan satış kaydedilemez."));
    if (const QString p = settingsStoreProblem(folder); !p.isEmpty())
        problems.append(p + QStringLiteral(".\nAyarlar (yazıcı, liste renkleri, ses) varsayılan değerlerle kullanılıyor."));
    if (problems.isEmpty())
        return QString();
    // However many problems there are, one repair hint closes the text.
    return problems.join(QStringLiteral("\n\n")) + QStringLiteral("\n\n") + repairHint();
}

QString saveRefusal(const QString& problem)
{
    // The problem is given without a final full stop; one is added here.
    return QStringLiteral("Satış kaydedilmedi: kasa adı yok.\n") + problem
        + QStringLiteral(".\nSatış ekranda duruyor; param.tkm düzeltildikten sonra tekrar kaydedebilirsiniz.\n") + repairHint();
}

} // namespace FolderCheck
