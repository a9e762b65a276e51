// SPDX-License-Identifier: GPL-3.0-or-later
// kur: lays out a complete program folder for the till, with a demo shop.
#include "folder_setup.h"

#include "shell/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QCoreApplication::applicationFilePath().endsWith(QLatin1String("/kasapro-kur"))
                                             ? QStringLiteral("kasapro-kur") : QStringLiteral("kur"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KASAPRO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KASAPRO program klasörünü kurar."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("KLASOR"), QStringLiteral("Kurulacak program klasörü"));
    const QCommandLineOption force({QStringLiteral("f"), QStringLiteral("force")},
                                   QStringLiteral("Var olan klasörün dosyalarını yeniden yaz."));
    const QCommandLineOption kasa(QStringLiteral("kasa"), QStringLiteral("Kasa adı (varsayılan 001)."),
                                  QStringLiteral("AD"), QStringLiteral("001"));
    const QCommandLineOption empty(QStringLiteral("bos"), QStringLiteral("Örnek ürün ve cari olmadan kur."));
    const QCommandLineOption registerOn(QStringLiteral("yazarkasa"),
                                        QStringLiteral("Yazarkasa bağlantısını benzeticiyle açık kur."));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Örnek ETA veritabanlarını demo-host/ içine kur ve bağlan."));
    parser.addOptions({force, kasa, empty, registerOn, host});
    parser.process(app);

    const QStringList args = parser.positionalArguments();
    if (args.size() != 1) {
        err << "Kullanım: kur KLASOR [--force] [--kasa 001] [--bos] [--yazarkasa] [--host]" << Qt::endl;
        return 2;
    }

    SetupOptions options;
    options.overwrite = parser.isSet(force);
    options.registerName = parser.value(kasa);
    options.demoData = !parser.isSet(empty);
    options.registerOn = parser.isSet(registerOn);
    options.demoHost = parser.isSet(host);
    // The register simulator, the cash book service and the designer go into the folder
    // under their build names, since the till and the demo start them from
    // there. Installed, they are kasapro-kasakopru and kasapro-kasadefteri in
    // bin, and the till stays there too: it is started with --klasor.
    const QDir binDir(QCoreApplication::applicationDirPath());
    const bool installed = QCoreApplication::applicationName() == QLatin1String("kasapro-kur");
    for (const QString& name : {QStringLiteral("kasakopru"), QStringLiteral("kasadefteri"), QStringLiteral("tasarim")}) {
        for (const QString& file : {name, QString(QStringLiteral("kasapro-") + name)}) {
            if (QFileInfo(binDir.filePath(file)).isExecutable()) {
                options.programs.append(binDir.filePath(file));
                break;
            }
        }
    }
    const QString till = binDir.filePath(QStringLiteral("kasapro"));
    if (!installed) {
        if (!QFileInfo(till).isExecutable()) {
            err << "kasapro programı bulunamadı: " << till << Qt::endl;
            return 1;
        }
        options.programs.append(till);
    }

    const QString dir = QDir(args.first()).absolutePath();
    QString error;
    if (!setupProgramFolder(dir, options, &error)) {
        err << error << Qt::endl;
        return 1;
    }
    out << "Program klasörü hazır: " << dir << Qt::endl;
    if (installed)
        out << "Başlatmak için: kasapro --klasor " << dir << Qt::endl;
    else
        out << "Başlatmak için: " << QDir(dir).filePath(QStringLiteral("kasapro")) << Qt::endl;
    return 0;
}
