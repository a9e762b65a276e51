// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/start_folder.h"

#include "config/program_folder.h"
#include "shell/durable_file.h"
#include "shell/version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Accepted both as "--klasor PATH" and as "--klasor=PATH".
const QString kFolderOption = QStringLiteral("--klasor");

// A Fail request with only its message set; the folder stays empty.
StartRequest failed(const QString& text)
{
    StartRequest r;
    r.action = StartRequest::Action::Fail;
    r.error = text;
    return r;
}

// A relative path is resolved against the working directory and cleaned, so "a/../b" becomes
// "<working dir>/b".
QString absoluteFolder(const QString& path)
{
    return QDir::cleanPath(QDir::current().absoluteFilePath(path));
}

} // namespace

// Arguments are scanned in order. The first -h or -v answers at once, even if a later argument is
// wrong. A repeated --klasor keeps the last value, and unknown arguments are passed over.
StartRequest readStartRequest(const QStringList& arguments, const QString& environmentFolder)
{
    StartRequest request;
    QString folder;
    bool folderGiven = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& arg = arguments.at(i);
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            request.action = StartRequest::Action::Help;
            return request;
        }
        if (arg == QLatin1String("-v") || arg == QLatin1String("--version")) {
            request.action = StartRequest::Action::Version;
            return request;
        }
        if (arg == kFolderOption) {
            // --klasor as the last argument has no value to take.
            if (i + 1 >= arguments.size())
                return failed(QStringLiteral("--klasor bir klasör ister: kasapro --klasor KLASOR"));
            folder = arguments.at(++i);
            folderGiven = true;
        } else if (arg.startsWith(kFolderOption + u'=')) {
            folder = arg.mid(kFolderOption.size() + 1);
            folderGiven = true;
        }
    }
    // Catches "--klasor=" with nothing after the sign.
    if (folderGiven && folder.isEmpty())
        return failed(QStringLiteral("--klasor bir klasör ister: kasapro --klasor KLASOR"));
    // The environment is consulted only when no --klasor appeared at all.
    if (!folderGiven && !environmentFolder.isEmpty()) {
        folder = environmentFolder;
        request.folderFromEnvironment = true;
    }
    // No folder from either source is not an error; the request stays Run with an empty folder,
    // for pick to decide.
    if (folder.isEmpty())
        return request;
    request.folder = absoluteFolder(folder);
    if (!QFileInfo(request.folder).isDir()) {
        // The message names where the wrong folder came from.
        const QString source = request.folderFromEnvironment ? QStringLiteral("KASAPRO_KLASOR") : kFolderOption;
        return failed(QStringLiteral("Program klasörü bulunamadı (%1): %2\n"
                                     "Yeni bir program klasörünü kasapro-kur KLASOR kurar.")
                          .arg(source, request.folder));
    }
    return request;
}

QString startHelpText()
{
    return QStringLiteral(
        "Kullanım: kasapro [--klasor KLASOR]\n"
        "KASAPRO kasa programı: barkodla satış, nakit ve kredi kartı tahsilatı, günlük hareket dosyaları.\n"
        "\n"
        "Seçenekler:\n"
        "  --klasor KLASOR  Çalışılacak program klasörü. Verilmezse KASAPRO_KLASOR ortam\n"
        "                   değişkeni, o da yoksa programın kendi klasörü; o bir program\n"
        "                   klasörü değilse son kullanılan klasör açılır ya da sorulur.\n"
        "  -h, --help       Bu yardımı gösterir.\n"
        "  -v, --version    Sürümü gösterir.\n"
        "\n"
        "Yeni bir program klasörünü kasapro-kur KLASOR kurar.\n");
}

QString versionLine(const QString& program)
{
    return program + QStringLiteral(" " KASAPRO_VERSION);
}

namespace StartFolder {

bool isProgramFolder(const QString& dir)
{
    // An empty path is never a program folder.
    if (dir.isEmpty())
        return false;
    const ProgramFolder folder(dir);
    // Either file is enough.
    return QFileInfo(folder.dataDbs()).isFile() || QFileInfo(folder.paramTkm()).isFile();
}

QString pick(const StartRequest& request, const QString& executableDir, const QString& lastUsed)
{
    // A requested folder is returned unchecked here; readStartRequest already required it to be a
    // directory.
    if (!request.folder.isEmpty())
        return request.folder;
    if (isProgramFolder(executableDir))
        return executableDir;
    if (isProgramFolder(lastUsed))
        return lastUsed;
    return QString();
}

QString configFile(const QString& configDir)
{
    return configDir + QStringLiteral("/kasapro/klasor");
}

QString readLastUsed(const QString& configDir)
{
    QFile file(configFile(configDir));
    if (configDir.isEmpty() || !file.open(QIODevice::ReadOnly))
        return QString();
    // Trimming drops the newline that writeLastUsed appends.
    return QString::fromUtf8(file.readAll()).trimmed();
}

bool writeLastUsed(const QString& configDir, const QString& folder, QString* error)
{
    const QString path = configFile(configDir);
    // Creates configDir/kasapro first; an empty configDir fails with the same message.
    if (configDir.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        if (error)
            *error = QStringLiteral("Klasör oluşturulamadı: ") + QFileInfo(path).absolutePath();
        return false;
    }
    return DurableFile::replace(path, folder.toUtf8() + '\n', error);
}

bool rememberOpened(const QString& configDir, const QString& folder, QString* error)
{
    if (!isProgramFolder(folder)) {
        if (error)
            *error = QStringLiteral("Bir program klasörü değil, hatırlanmadı: ") + folder;
        return false;
    }
    // An unchanged folder is not rewritten, so opening the same folder again touches no file.
    if (readLastUsed(configDir) == folder)
        return true;
    return writeLastUsed(configDir, folder, error);
}

QString setupTool(const QString& executableDir)
{
    // The installed name is tried before the build name, and a match must be executable.
    for (const QString& name : {QStringLiteral("kasapro-kur"), QStringLiteral("kur")}) {
        const QString path = QDir(executableDir).filePath(name);
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return QString();
}

} // namespace StartFolder
