// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/layout_designer.h"

#include "invoice/invoice_layout_files.h"
#include "shell/programs.h"

#include <QFileInfo>
#include <QStandardPaths>

namespace LayoutDesigner {

QString programName()
{
    return QStringLiteral("kasapro-tasarim");
}

QString findProgram(const ProgramFolder& folder)
{
    // The helper that Programs finds for the folder wins; otherwise the PATH is searched, which
    // gives an empty path when nothing is found.
    const Programs::Helper helper = Programs::findHelper(programName(), folder.dir());
    if (!helper.path.isEmpty())
        return helper.path;
    return QStandardPaths::findExecutable(programName());
}

QStringList arguments(const ProgramFolder& folder)
{
    // The folder always follows "--klasor". The layout is added only when the plain sales
    // selection (an empty kind) resolves to an existing file.
    QStringList args{QStringLiteral("--klasor"), folder.dir()};
    const InvoiceLayoutFiles::Choice choice =
        InvoiceLayoutFiles::resolve(folder, InvoiceLayoutFiles::salesSelectionFile(QString()));
    if (!choice.layoutPath.isEmpty() && QFileInfo(choice.layoutPath).isFile())
        args << choice.layoutPath;
    return args;
}

bool start(const ProgramFolder& folder, QString* error)
{
    const QString program = findProgram(folder);
    // A null error pointer is allowed; both failures still return false.
    if (program.isEmpty()) {
        if (error)
            *error = QStringLiteral("Yazdırma tasarımı programı (%1) bulunamadı: ne program klasöründe (%2) ne de "
                                    "sistemde kurulu.")
                         .arg(programName(), folder.dir());
        return false;
    }
    // Programs::start is given the found path and the arguments, and a false return is reported
    // with that path.
    if (!Programs::start(program, arguments(folder))) {
        if (error)
            *error = QStringLiteral("Yazdırma tasarımı programı başlatılamadı: ") + program;
        return false;
    }
    return true;
}

} // namespace LayoutDesigner
