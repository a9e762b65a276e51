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

    // A second copy, of this user or on this program folder, ends at once,
    // before it shows anything.
    const SingleInstance single(QStringLiteral("kasapro"), QCoreApplication::applicationDirPath());
    if (!single.acquired())
        return 0;

    installMessageWindow();
    SystemPrinters printers;
    setPrinterService(&printers);
    TrayWindow tray{ProgramFolder(QCoreApplication::applicationDirPath())};
    tray.showSalesWindow();
    tray.startHostConnection();
    return QApplication::exec();
}
