// SPDX-License-Identifier: GPL-3.0-or-later
// kur: lays out a complete program folder for the till, with a demo shop.
// It never changes a file of a folder in use: the shop's stores, settings
// and numbers stay as they are.
#include "folder_setup.h"

#include "shell/command_line_texts.h"
#include "shell/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

// Parses the options, refuses --force and any count of folders other than one, and fills
// SetupOptions. For a build it also collects the program copies, then lays out the folder and
// prints what was kept and written. Exit code 2 means the command line was wrong, 1 means a
// missing till or a failed set-up, and 0 means success.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CommandLineTexts::install(app);
    QCoreApplication::setApplicationVersion(QStringLiteral(KASAPRO_VERSION));
    const QString self = QCoreApplication::applicationName();
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KASAPRO program klasörünü kurar. Dolu bir klasördeki hiçbir "
                                                    "dosyayı değiştirmez."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("KLASOR"), QStringLiteral("Kurulacak program klasörü"));
    const QCommandLineOption complete(
        QStringLiteral("tamamla"),
        QStringLiteral("Kullanılan bir klasörün yalnızca eksik dosya ve klasörlerini ekler; var olan her dosya "
                       "(ürünler, cariler, ayarlar, fiş ve fatura numaraları) olduğu gibi kalır."));
    // The old --force laid the demo over a shop's files; it is answered, never obeyed.
    QCommandLineOption force({QStringLiteral("f"), QStringLiteral("force")}, QString());
    // Hidden from --help but still accepted, so an old command line gets the explanation below
    // instead of an unknown-option error.
    force.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption kasa(QStringLiteral("kasa"), QStringLiteral("Kasa adı (varsayılan 001)."),
                                  QStringLiteral("AD"), QStringLiteral("001"));
    const QCommandLineOption empty(QStringLiteral("bos"), QStringLiteral("Örnek ürün ve cari olmadan kur."));
    const QCommandLineOption registerOn(QStringLiteral("yazarkasa"),
                                        QStringLiteral("Yazarkasa bağlantısını benzeticiyle açık kur."));
    const QCommandLineOption host(QStringLiteral("host"),
                                  QStringLiteral("Örnek ETA veritabanlarını demo-host/ içine kur ve bağlan."));
    parser.addOptions({complete, force, kasa, empty, registerOn, host});
    parser.process(app);

    if (parser.isSet(force)) {
        err << "--force artık yok: " << self << " kullanılan bir klasördeki hiçbir dosyayı değiştirmez (fiş ve "
            << "fatura numaraları geri gider, satılanlar kaybolurdu). Eksik dosyaları eklemek için: " << self
            << " --tamamla KLASOR" << Qt::endl;
        return 2;
    }
    const QStringList args = parser.positionalArguments();
    // Exactly one folder: none, or two or more, prints the usage and exits with 2.
    if (args.size() != 1) {
        err << "Kullanım: " << self << " KLASOR [--tamamla] [--kasa 001] [--bos] [--yazarkasa] [--host]" << Qt::endl;
        return 2;
    }

    SetupOptions options;
    options.complete = parser.isSet(complete);
    // value() returns the option's default "001" when --kasa is not given.
    options.registerName = parser.value(kasa);
    options.demoData = !parser.isSet(empty);
    options.registerOn = parser.isSet(registerOn);
    options.demoHost = parser.isSet(host);
    // Installed, the till starts its helper programs from the package, so an
    // upgrade reaches every folder: nothing is copied in. In a build, the
    // till, the simulator, the cash book service and the designer go into
    // the folder under their build names, and PATH/kasapro starts on it.
    const QDir binDir(QCoreApplication::applicationDirPath());
    // Whether the tool is installed is judged only by its application name. A build binary named
    // anything but "kasapro-kur" counts as a build, and so copies programs.
    const bool installed = self == QLatin1String("kasapro-kur");
    if (!installed) {
        const QString till = binDir.filePath(QStringLiteral("kasapro"));
        // The till must sit next to this tool in a build. The three helpers are copied only when
        // present and executable, and missing helpers are skipped silently.
        if (!QFileInfo(till).isExecutable()) {
            err << "kasapro programı bulunamadı: " << till << Qt::endl;
            return 1;
        }
        for (const QString& name : {QStringLiteral("kasakopru"), QStringLiteral("kasadefteri"),
                                    QStringLiteral("kasapro-tasarim")}) {
            if (QFileInfo(binDir.filePath(name)).isExecutable())
                options.programs.append(binDir.filePath(name));
        }
        // The till is appended after the helpers, so it is always last in the list.
        options.programs.append(till);
    }

    // A relative folder is resolved against the current directory. This absolute path is also what
    // the start hint prints.
    const QString dir = QDir(args.first()).absolutePath();
    QString error;
    SetupReport report;
    if (!setupProgramFolder(dir, options, &error, &report)) {
        err << error << Qt::endl;
        return 1;
    }
    // Files kept means the folder was not empty, so this was a --tamamla run. Only then are the
    // kept and added lists printed, along with a note that the option flags reached only the added
    // files.
    if (!report.kept.isEmpty()) {
        out << "Olduğu gibi bırakıldı (" << report.kept.size() << "): " << report.kept.join(QStringLiteral(", "))
            << Qt::endl;
        out << "Eklendi (" << report.written.size() << "): "
            << (report.written.isEmpty() ? QStringLiteral("hiçbir şey, klasör eksiksiz")
                                         : report.written.join(QStringLiteral(", ")))
            << Qt::endl;
        if (parser.isSet(kasa) || parser.isSet(empty) || parser.isSet(registerOn) || parser.isSet(host))
            out << "Seçenekler (--kasa, --bos, --yazarkasa, --host) yalnızca eklenen dosyalara uygulandı." << Qt::endl;
    }
    // Shown only for an installed tool: a folder set up by a build may still hold program copies
    // that the installed till no longer starts.
    if (installed && !report.programsLeft.isEmpty())
        out << "Klasördeki program kopyaları kullanılmıyor, kurulu programlar çalışır (silinebilirler): "
            << report.programsLeft.join(QStringLiteral(", ")) << Qt::endl;
    out << "Program klasörü hazır: " << dir << Qt::endl;
    if (installed)
        out << "Başlatmak için: kasapro --klasor " << dir << Qt::endl;
    else
        out << "Başlatmak için: " << QDir(dir).filePath(QStringLiteral("kasapro")) << Qt::endl;
    return 0;
}
