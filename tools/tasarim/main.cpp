// SPDX-License-Identifier: GPL-3.0-or-later
// kasapro-tasarim: the shop's own invoice layouts, designed on the page and
// previewed through the till's printing.
#include "designer_window.h"
#include "layout_window_lock.h"
#include "shell/translations.h"
#include "shell/version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>
#include <cstring>

namespace {

// The program folder of a layout in its Tsrm/Tsrm folder.
QString folderOfLayout(const QString& path)
{
    QDir dir = QFileInfo(path).absoluteDir();
    if (dir.dirName() != u"Tsrm" || !dir.cdUp() || dir.dirName() != u"Tsrm" || !dir.cdUp())
        return QString();
    return dir.absolutePath();
}

// --help and --version are answered before any window exists, so they work
// without a display.
bool answeredWithoutWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--version") || !std::strcmp(argv[i], "-v")) {
            std::printf("kasapro-tasarim %s\n", KASAPRO_VERSION);
            return true;
        }
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::printf("Kullanım: kasapro-tasarim [--klasor KLASOR] [DOSYA]\n"
                        "KASAPRO fatura tasarımcısı.\n\n"
                        "  -h, --help         Bu yardımı gösterir.\n"
                        "  -v, --version      Sürümü gösterir.\n"
                        "  --klasor KLASOR    Kasanın program klasörü.\n"
                        "  DOSYA              Açılacak fatura tasarımı.\n");
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    if (answeredWithoutWindow(argc, argv))
        return 0;
    QApplication app(argc, argv);
    installTurkishTranslations(app);
    QApplication::setApplicationName(QStringLiteral("kasapro-tasarim"));
    QApplication::setApplicationDisplayName(QStringLiteral("KASAPRO Tasarım"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KASAPRO fatura tasarımcısı."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DOSYA"), QStringLiteral("Açılacak fatura tasarımı"));
    const QCommandLineOption folderOption(QStringLiteral("klasor"), QStringLiteral("Kasanın program klasörü."),
                                          QStringLiteral("KLASOR"));
    parser.addOption(folderOption);
    parser.process(app);

    const QStringList files = parser.positionalArguments();
    // One layout, one window: a second start on it brings the first to the front.
    if (!files.isEmpty() && LayoutWindowLock::raiseOwner(files.first()))
        return 0;
    QString folder = parser.value(folderOption);
    if (folder.isEmpty() && !files.isEmpty())
        folder = folderOfLayout(files.first());
    if (folder.isEmpty() && QFileInfo(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("Tsrm/Tsrm"))).isDir())
        folder = QCoreApplication::applicationDirPath();

    DesignerWindow window(folder.isEmpty() ? QString() : QDir(folder).absolutePath());
    window.show();
    if (!files.isEmpty())
        window.openFile(files.first());
    return app.exec();
}
