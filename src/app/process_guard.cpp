// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/process_guard.h"

#include "shell/abandoned_threads.h"
#include "shell/message.h"
#include "shell/single_instance.h"

#include <QTextStream>

#include <cstdio>

#include <unistd.h>

namespace ProcessGuard {

namespace {

void tell(const QString& text)
{
    QTextStream err(stderr);
    err << text << Qt::endl;
}

} // namespace

bool settleSecondStart(SingleInstance& single, int* exitCode)
{
    QString folder;
    if (single.raiseRunningCopy(3000, &folder)) {
        tell(QStringLiteral("KASAPRO zaten çalışıyor (") + folder + QStringLiteral("); penceresi öne getirildi."));
        *exitCode = 0;
        return false;
    }
    const std::optional<SingleInstance::Holder> holder = single.holder();
    const QString who = holder ? describeLockHolder(*holder) : QStringLiteral("KASAPRO kilidi alınamadı.");
    const QString why = holder && holder->otherMachine
        ? QStringLiteral("Kilidi tutan KASAPRO başka bir bilgisayarda; bu bilgisayardan öne getirilemez.")
        : QStringLiteral("Kilidi tutan KASAPRO öne getirme isteğine yanıt vermedi.");
    tell(QStringLiteral("KASAPRO açılamadı: ") + who + u'\n' + why);
    const QString question = who + u'\n' + why
        + QStringLiteral("\n\nKilidi tutan KASAPRO artık çalışmıyorsa (kapanmış ya da bilgisayarı kapalı) kilidi "
                         "devralabilirsiniz. Aynı klasörde iki KASAPRO çalışırsa fiş numaraları karışır.\n\n"
                         "Kilit devralınsın mı?");
    // "HAYIR" is the default: a scan's Enter, or a key pressed once too
    // often, must never put two tills on the same receipt numbers.
    if (holder && askBeforeDeleting(question, MsgTitle::Onay, MsgIcon::Warning)) {
        if (single.takeOver()) {
            tell(QStringLiteral("Kilit devralındı: ") + holder->lockPath);
            return true;
        }
        const QString refused = QStringLiteral("Kilit devralınamadı: kilidi tutan KASAPRO bu bilgisayarda hâlâ çalışıyor.\n")
            + holder->lockPath;
        tell(refused);
        showMessage(refused, MsgTitle::Dikkat, MsgIcon::Error, MsgButtons::Ok);
    }
    *exitCode = 1;
    return false;
}

int endProcess(int exitCode, SingleInstance& single)
{
    if (AbandonedThreads::running() == 0)
        return exitCode;
    // The usual clean-up (static objects, the SQL and thread registries)
    // could wait on the hung thread: the locks go now, then the process.
    single.release();
    std::fflush(nullptr);
    ::_exit(exitCode);
}

} // namespace ProcessGuard
