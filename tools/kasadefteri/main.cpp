// SPDX-License-Identifier: GPL-3.0-or-later
// kasadefteri: a cash book service for demos and tests. Each entry the till
// sends is appended with its time of arrival to a text file and answered
// "kayityapildi"; flags make it silent, refusing or slow to answer.
#include "cash_book_service.h"

#include "cashbook/cash_book_entry.h"

#include "config/start_folder.h"
#include "shell/command_line_texts.h"
#include "shell/version.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTextStream>

namespace {

// Beside the program when it lies in a program folder (a copy kur made);
// else, as installed, in the user's data folder: never among the programs.
QString defaultLogPath()
{
    const QString own = QCoreApplication::applicationDirPath();
    if (StartFolder::isProgramFolder(own))
        return QDir(own).filePath(QStringLiteral("kasadefteri.txt"));
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/kasapro");
    QDir().mkpath(data); // a folder it cannot make is named by the first entry's failure
    return data + QStringLiteral("/kasadefteri.txt");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CommandLineTexts::install(app);
    QCoreApplication::setApplicationVersion(QStringLiteral(KASAPRO_VERSION));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Kasa defteri servisi: kasadan gelen kayıtları saklar."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption port(QStringLiteral("port"),
                                  QStringLiteral("Dinlenecek port (varsayılan %1; 0 boş bir port seçer).")
                                      .arg(CashBook::kPort),
                                  QStringLiteral("PORT"), QString::number(CashBook::kPort));
    const QCommandLineOption address(QStringLiteral("adres"),
                                     QStringLiteral("Dinlenecek adres (varsayılan 127.0.0.1; 0.0.0.0 her yerden)."),
                                     QStringLiteral("ADRES"), QStringLiteral("127.0.0.1"));
    const QCommandLineOption file(QStringLiteral("dosya"),
                                  QStringLiteral("Kayıt dosyası (varsayılan: program bir program klasöründeyse onun içinde, "
                                                 "değilse ~/.local/share/kasapro/ içinde kasadefteri.txt)."),
                                  QStringLiteral("DOSYA"));
    const QCommandLineOption silent(QStringLiteral("sessiz"), QStringLiteral("Kayıtları alır, saklamaz, cevap vermez."));
    const QCommandLineOption refuse(QStringLiteral("reddet"),
                                    QStringLiteral("Kayıtları saklamaz, \"kayityapilmadi\" cevabı verir."));
    const QCommandLineOption split(QStringLiteral("parcali"),
                                   QStringLiteral("Cevabı iki parça halinde verir: \"kayit\", sonra \"yapildi\"."));
    parser.addOptions({port, address, file, silent, refuse, split});
    parser.process(app);

    if (int(parser.isSet(silent)) + int(parser.isSet(refuse)) + int(parser.isSet(split)) > 1) {
        err << "--sessiz, --reddet ve --parcali birlikte kullanılamaz." << Qt::endl;
        return 2;
    }
    bool portOk = false;
    const uint portNumber = parser.value(port).toUInt(&portOk);
    if (!portOk || portNumber > 65535) {
        err << "Geçersiz port: " << parser.value(port) << Qt::endl;
        return 2;
    }
    const QHostAddress listenAddress(parser.value(address));
    if (listenAddress.isNull()) {
        err << "Geçersiz adres: " << parser.value(address) << Qt::endl;
        return 2;
    }

    ServiceOptions options;
    options.logPath = parser.isSet(file)
        ? QDir::current().absoluteFilePath(parser.value(file))
        : defaultLogPath();
    if (parser.isSet(silent))
        options.answer = ServiceAnswer::Silent;
    else if (parser.isSet(refuse))
        options.answer = ServiceAnswer::Refuse;
    else if (parser.isSet(split))
        options.answer = ServiceAnswer::TwoPieces;

    CashBookService service(options);
    QString error;
    if (!service.listen(listenAddress, static_cast<quint16>(portNumber), &error)) {
        err << "Dinlenemiyor " << listenAddress.toString() << ':' << portNumber << ": " << error << Qt::endl;
        return 1;
    }
    // Tests read the port from this first line when they ask for any free one.
    out << "Kasa defteri servisi dinleniyor: " << listenAddress.toString() << ':' << service.port() << Qt::endl;
    out << "Kayıt dosyası: " << options.logPath << Qt::endl;
    return app.exec();
}
