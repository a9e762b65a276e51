// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/folder_choice_dialog.h"
#include "app/process_guard.h"
#include "app/tray_window.h"
#include "config/program_folder.h"
#include "config/start_folder.h"
#include "printing/system_printers.h"
#include "shell/message_window.h"
#include "shell/quiet_messages.h"
#include "shell/single_instance.h"
#include "shell/termination_signals.h"
#include "shell/translations.h"

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include <cstdio>

namespace {

// The command line as Qt would read it, before any application object exists.
StartRequest readCommandLine(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return readStartRequest(arguments, qEnvironmentVariable("KASAPRO_KLASOR"));
}

// --help, --version and a wrong command line answer here, without a display
// and before any lock is taken.
int answerWithoutWindow(const StartRequest& request)
{
    switch (request.action) {
    case StartRequest::Action::Help:
        std::fputs(startHelpText().toLocal8Bit().constData(), stdout);
        return 0;
    case StartRequest::Action::Version:
        std::fputs((versionLine(QStringLiteral("kasapro")) + u'\n').toLocal8Bit().constData(), stdout);
        return 0;
    case StartRequest::Action::Fail:
        std::fputs((request.error + u'\n').toLocal8Bit().constData(), stderr);
        return 2;
    case StartRequest::Action::Run:
        break;
    }
    return 0;
}

QString configDir()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
}

// The program folder to work on; asks the user when none is known. A folder
// named or chosen is remembered for the next start from the menu once the
// till has opened it (`remember`).
QString startFolder(const StartRequest& request, bool* remember)
{
    QString folder = StartFolder::pick(request, QCoreApplication::applicationDirPath(),
                                       StartFolder::readLastUsed(configDir()));
    *remember = !request.folder.isEmpty();
    if (folder.isEmpty()) {
        FolderChoiceDialog choice(StartFolder::setupTool(QCoreApplication::applicationDirPath()));
        if (choice.exec() != QDialog::Accepted)
            return QString();
        folder = choice.folder();
        *remember = true;
    }
    return folder;
}

} // namespace

int main(int argc, char** argv)
{
    const StartRequest request = readCommandLine(argc, argv);
    if (request.action != StartRequest::Action::Run)
        return answerWithoutWindow(request);

    QuietMessages::install();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KASAPRO"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/kasapro/kasapro.svg")));
    installTurkishTranslations(app);
    installMessageWindow();
    quitOnTerminationSignals();

    bool remember = false;
    const QString folder = startFolder(request, &remember);
    if (folder.isEmpty())
        return 0;

    // A second copy, of this user or on this program folder, brings the
    // running one to the front or says why it cannot, before it shows anything.
    SingleInstance single(QStringLiteral("kasapro"), folder);
    int code = 0;
    if (!single.acquired() && !ProcessGuard::settleSecondStart(single, &code))
        return code;

    {
        SystemPrinters printers;
        TrayWindow tray{ProgramFolder(folder), &printers};
        single.listenForRaise(&tray, [&tray] { tray.showSalesWindow(); });
        tray.showSalesWindow();
        if (remember)
            StartFolder::rememberOpened(configDir(), folder);
        tray.startHostConnection();
        code = QApplication::exec();
    }
    return ProcessGuard::endProcess(code, single);
}
