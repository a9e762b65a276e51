// kasapro-tasarim: the shop's own invoice layouts, designed on the page and
// previewed through the till's printing.
#include "designer_window.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

namespace {

// The program folder of a layout in its Tsrm/Tsrm folder.
QString folderOfLayout(const QString& path)
{
    QDir dir = QFileInfo(path).absoluteDir();
    if (dir.dirName() != u"Tsrm" || !dir.cdUp() || dir.dirName() != u"Tsrm" || !dir.cdUp())
        return QString();
    return dir.absolutePath();
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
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
