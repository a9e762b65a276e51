// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/folder_choice_dialog.h"

#include "config/start_folder.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QVBoxLayout>

FolderChoiceDialog::FolderChoiceDialog(QString setupTool, QWidget* parent)
    : QDialog(parent), m_setupTool(std::move(setupTool))
{
    setObjectName(QStringLiteral("klasorsecim"));
    setWindowTitle(QStringLiteral("KASAPRO Program Klasörü"));
    // The default asker opens a folder dialog at the user's home folder; `setFolderAsker` replaces
    // it.
    m_ask = [](QWidget* p, const QString& caption) {
        return QFileDialog::getExistingDirectory(p, caption, QDir::homePath());
    };

    auto* text = new QLabel(QStringLiteral(
        "Kasanın çalışacağı program klasörü henüz seçilmedi.\n"
        "Daha önce kurulmuş bir program klasörünü seçin ya da yeni bir klasör kurun.\n"
        "Seçilen klasör bir sonraki açılışta kendiliğinden açılır."), this);
    m_problem = new QLabel(this);
    m_problem->setObjectName(QStringLiteral("sorun"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #b00020;"));
    // The problem label stays hidden until `showProblem`, and each later problem replaces the
    // earlier text.
    m_problem->hide();

    auto* choose = new QPushButton(QStringLiteral("Klasör Seç..."), this);
    choose->setObjectName(QStringLiteral("klasorsec"));
    auto* layOut = new QPushButton(QStringLiteral("Yeni Klasör Kur..."), this);
    layOut->setObjectName(QStringLiteral("klasorkur"));
    // With no setup tool path, the lay-out button stays disabled.
    layOut->setEnabled(!m_setupTool.isEmpty());
    auto* cancel = new QPushButton(QStringLiteral("Vazgeç"), this);
    cancel->setObjectName(QStringLiteral("vazgec"));
    connect(choose, &QPushButton::clicked, this, &FolderChoiceDialog::chooseExisting);
    connect(layOut, &QPushButton::clicked, this, &FolderChoiceDialog::layOutNew);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(choose);
    buttons->addWidget(layOut);
    buttons->addStretch();
    buttons->addWidget(cancel);
    auto* picture = new QLabel(this);
    picture->setPixmap(windowIcon().pixmap(48, 48));
    picture->setAlignment(Qt::AlignTop);
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addWidget(text, 1);
    top->setSpacing(16);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_problem);
    layout->addLayout(buttons);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    // As the default button, Enter in the dialog chooses an existing folder.
    choose->setDefault(true);
}

void FolderChoiceDialog::showProblem(const QString& text)
{
    m_problem->setText(text);
    m_problem->show();
}

void FolderChoiceDialog::chooseExisting()
{
    const QString dir = m_ask(this, QStringLiteral("Program klasörünü seçin"));
    // An empty answer means the asking was cancelled; the dialog stays open and nothing changes.
    if (dir.isEmpty())
        return;
    // A folder is taken only when `StartFolder::isProgramFolder` agrees; the message names
    // data.dbs and param.tkm as what it looks for.
    if (!StartFolder::isProgramFolder(dir)) {
        showProblem(QStringLiteral("Bu klasör bir program klasörü değil (data.dbs ve param.tkm yok): %1\n"
                                   "Yeni bir klasör için \"Yeni Klasör Kur...\" düğmesini kullanın.")
                        .arg(QDir::toNativeSeparators(dir)));
        return;
    }
    // The folder is stored absolute, so `folder()` does not depend on the working directory.
    m_folder = QDir(dir).absolutePath();
    accept();
}

void FolderChoiceDialog::layOutNew()
{
    const QString dir = m_ask(this, QStringLiteral("Yeni program klasörü (boş bir klasör seçin)"));
    if (dir.isEmpty())
        return;
    QProcess setup;
    // The setup tool gets the chosen folder as its only argument.
    setup.start(m_setupTool, {dir});
    // This waits up to 120000 ms (two minutes) on the GUI thread, so the event loop does not run
    // meanwhile.
    const bool finished = setup.waitForFinished(120000);
    // A timeout, a crash or a non-zero exit code each count as failure, and each keeps the dialog
    // open.
    if (!finished || setup.exitStatus() != QProcess::NormalExit || setup.exitCode() != 0) {
        QString reason = QString::fromUtf8(setup.readAllStandardError()).trimmed();
        // The tool's standard error is shown by preference; when it is empty, for example because
        // the tool could not start, QProcess's error string is shown instead.
        if (reason.isEmpty())
            reason = setup.errorString();
        showProblem(QStringLiteral("Klasör kurulamadı: %1").arg(reason));
        return;
    }
    // The setup tool's success alone accepts the folder; `isProgramFolder` is not asked here.
    m_folder = QDir(dir).absolutePath();
    accept();
}
