// SPDX-License-Identifier: GPL-3.0-or-later
// kasakopru: the register simulator that stands behind the bridge socket of
// a program folder: the one named with --klasor, else the folder it lies in.
#include "register_simulator.h"

#include "config/start_folder.h"
#include "register/register_bridge.h"
#include "shell/command_line_texts.h"
#include "shell/termination_signals.h"
#include "shell/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CommandLineTexts::install(app);
    QCoreApplication::setApplicationVersion(QStringLiteral(KASAPRO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KASAPRO yazarkasa benzeticisi (gerçek cihaz sürücüsü değildir)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption folderOption(
        QStringLiteral("klasor"),
        QStringLiteral("Hizmet verilecek program klasörü: kasakopru.ini buradan okunur, kasakopru.log buraya yazılır "
                       "(varsayılan programın kendi klasörü)."),
        QStringLiteral("KLASOR"));
    const QCommandLineOption owner(QStringLiteral("sahip"),
                                   QStringLiteral("Standart girdi kapanınca kapan (programı başlatan kasa bitince)."));
    const QCommandLineOption idle(QStringLiteral("bekleme"),
                                  QStringLiteral("Son bağlantı gittikten sonra kapanmadan önce beklenecek milisaniye."),
                                  QStringLiteral("MS"), QStringLiteral("3000"));
    parser.addOptions({folderOption, owner, idle});
    parser.process(app);

    // Installed, the simulator lies in the package's own folder and serves
    // the program folder the till names; a copy in a program folder serves that folder.
    // Without --klasor its own folder must be one it serves, or it would
    // write its log among the installed programs.
    const QString own = QCoreApplication::applicationDirPath();
    const QString folder = parser.isSet(folderOption) ? QDir(parser.value(folderOption)).absolutePath() : own;
    if (!QFileInfo(folder).isDir()) {
        QTextStream(stderr) << "Program klasörü bulunamadı: " << folder << Qt::endl;
        return 2;
    }
    if (!parser.isSet(folderOption) && !StartFolder::isProgramFolder(folder)
        && !QFileInfo::exists(QDir(folder).filePath(QStringLiteral("kasakopru.ini")))) {
        QTextStream(stderr) << "Hangi program klasörüne hizmet verileceği belli değil: " << folder
                            << " bir program klasörü değil.\nKullanım: " << QCoreApplication::applicationName()
                            << " --klasor KLASOR" << Qt::endl;
        return 2;
    }
    const int idleMs = qMax(0, parser.value(idle).toInt());
    RegisterSimulator simulator(folder, RegisterSimulator::readSettings(folder), idleMs);
    QString error;
    if (!simulator.listen(&error)) {
        QTextStream(stderr) << error << Qt::endl;
        return 1;
    }
    QObject::connect(&simulator, &RegisterSimulator::idle, &app, &QCoreApplication::quit);
    // Ended by the system: the server closes and removes its socket on the way out.
    quitOnTerminationSignals();

    if (parser.isSet(owner)) {
        // The till holds our input open for as long as it lives.
        // Every log line is written and closed at once, so ending here loses nothing.
        // The socket goes with us, so no name is left behind for a stranger.
        const QByteArray socket = QFile::encodeName(RegisterBridge::socketName(folder));
        std::thread([socket] {
            while (std::fgetc(stdin) != EOF) {
            }
            ::unlink(socket.constData());
            std::_Exit(0);
        }).detach();
    }
    return app.exec();
}
