#include "app/process_guard.h"
#include "app/tray_window.h"
#include "config/program_folder.h"
#include "printing/system_printers.h"
#include "shell/message_window.h"
#include "shell/single_instance.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("KASAPRO"));
    installMessageWindow();

    // A second copy, of this user or on this program folder, brings the
    // running one to the front or says why it cannot, before it shows anything.
    SingleInstance single(QStringLiteral("kasapro"), QCoreApplication::applicationDirPath());
    int code = 0;
    if (!single.acquired() && !ProcessGuard::settleSecondStart(single, &code))
        return code;

    {
        SystemPrinters printers;
        setPrinterService(&printers);
        TrayWindow tray{ProgramFolder(QCoreApplication::applicationDirPath())};
        single.listenForRaise(&tray, [&tray] { tray.showSalesWindow(); });
        tray.showSalesWindow();
        tray.startHostConnection();
        code = QApplication::exec();
    }
    return ProcessGuard::endProcess(code, single);
}
