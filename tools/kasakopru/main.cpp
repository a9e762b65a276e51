// SPDX-License-Identifier: GPL-3.0-or-later
// kasakopru: the register simulator that stands behind the bridge socket of
// its program folder.
#include "register_simulator.h"

#include "register/register_bridge.h"
#include "shell/termination_signals.h"
#include "shell/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include <unistd.h>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kasakopru"));
    QCoreApplication::setApplicationVersion(QStringLiteral(KASAPRO_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("KASAPRO yazarkasa benzeticisi (gerçek cihaz sürücüsü değildir)."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption owner(QStringLiteral("sahip"),
                                   QStringLiteral("Standart girdi kapanınca kapan (programı başlatan kasa bitince)."));
    const QCommandLineOption idle(QStringLiteral("bekleme"),
                                  QStringLiteral("Son bağlantı gittikten sonra kapanmadan önce beklenecek milisaniye."),
                                  QStringLiteral("MS"), QStringLiteral("3000"));
    parser.addOptions({owner, idle});
    parser.process(app);

    const QString folder = QCoreApplication::applicationDirPath();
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
