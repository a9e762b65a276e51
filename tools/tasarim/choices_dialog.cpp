// SPDX-License-Identifier: GPL-3.0-or-later
#include "choices_dialog.h"

#include "invoice/invoice_layout.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QVBoxLayout>

// Builds one grid row per choice read from the folder: caption, selection file, an editable layout
// box and an editable printer box. The boxes are appended to m_layouts and m_printers in the order
// of m_read, and choices() depends on that index match.
ChoicesDialog::ChoicesDialog(const ProgramFolder& folder, QWidget* parent) : QDialog(parent), m_folder(folder)
{
    setObjectName(QStringLiteral("faturasecimleri"));
    setWindowTitle(QStringLiteral("Fatura Tasarımları ve Yazıcıları"));
    auto* outer = new QVBoxLayout(this);
    auto* intro = new QLabel(QStringLiteral("Her fatura türünün hangi tasarımla ve hangi yazıcıda basılacağı "
                                            "(Tsrm/default ve Tsrm/Tsrm dosyaları). Adı .pdf ile biten bir yazıcı, "
                                            "program klasöründe o adla bir PDF dosyasıdır."));
    intro->setWordWrap(true);
    outer->addWidget(intro);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("<b>Fatura türü</b>")), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("<b>Seçim dosyası</b>")), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("<b>Tasarım</b>")), 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("<b>Yazıcı</b>")), 0, 3);
    m_read = InvoiceChoices::read(folder);
    const QStringList layouts = InvoiceChoices::layoutNames(folder);
    // "fatura.pdf" is always offered first, followed by the system printers. Because the box is
    // editable, a name not in the list can still be typed.
    QStringList printers{QStringLiteral("fatura.pdf")};
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        printers << p.printerName();
    int row = 1;
    for (const InvoiceChoice& c : std::as_const(m_read)) {
        // "&1", "&2" … make the row number the mnemonic, and the buddy gives that key's focus to
        // the layout box.
        auto* kind = new QLabel(QStringLiteral("&%1. %2").arg(row).arg(c.caption));
        auto* layout = new QComboBox;
        layout->setEditable(true);
        layout->addItems(layouts);
        layout->setCurrentText(c.layout);
        // Object names count from 1 (tasarim1, yazici1 …), while layoutBox() and printerBox() take
        // a 0-based index.
        layout->setObjectName(QStringLiteral("tasarim%1").arg(row));
        layout->setAccessibleName(c.caption + QStringLiteral(" tasarımı"));
        kind->setBuddy(layout);
        auto* printer = new QComboBox;
        printer->setEditable(true);
        printer->addItems(printers);
        printer->setCurrentText(c.printer);
        printer->setObjectName(QStringLiteral("yazici%1").arg(row));
        printer->setAccessibleName(c.caption + QStringLiteral(" yazıcısı"));
        printer->setMinimumWidth(170);
        layout->setMinimumWidth(170);
        grid->addWidget(kind, row, 0);
        grid->addWidget(new QLabel(c.selectionFile), row, 1);
        grid->addWidget(layout, row, 2);
        grid->addWidget(printer, row, 3);
        m_layouts << layout;
        m_printers << printer;
        ++row;
    }
    outer->addLayout(grid);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("&Kaydet"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("kaydet"));
    buttons->addButton(QStringLiteral("&Vazgeç (Esc)"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &ChoicesDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &ChoicesDialog::reject);
    outer->addWidget(buttons);
}

QList<InvoiceChoice> ChoicesDialog::choices() const
{
    // Starts from the choices as read, so captions and selection files stay, and only layout and
    // printer are replaced with the trimmed box texts.
    QList<InvoiceChoice> now = m_read;
    for (qsizetype i = 0; i < now.size(); ++i) {
        now[i].layout = m_layouts.at(i)->currentText().trimmed();
        now[i].printer = m_printers.at(i)->currentText().trimmed();
    }
    return now;
}

// Checks every choice's layout, warns about those that are empty or fail to load, writes the
// files, and closes only once the write has succeeded. A No to the warning or a failed write
// leaves the dialog open.
void ChoicesDialog::accept()
{
    // A selection naming a layout the till cannot read fails only when an
    // invoice is printed: say so now.
    QStringList missing;
    for (const InvoiceChoice& c : choices()) {
        InvoiceLayout layout;
        // An empty name counts as missing without any load attempt, and a name whose file fails to
        // load counts as missing too.
        if (!c.layout.isEmpty() && InvoiceLayoutFormat::load(m_folder.tsrmDir() + u'/' + c.layout, &layout, nullptr))
            continue;
        missing << QStringLiteral("• %1 (%2): %3").arg(c.caption, c.selectionFile,
                                                      c.layout.isEmpty() ? QStringLiteral("tasarım adı boş")
                                                                         : QStringLiteral("\"%1\" adlı tasarım yok ya da okunamıyor").arg(c.layout));
    }
    if (!missing.isEmpty()) {
        const auto answer = QMessageBox::warning(
            this, QStringLiteral("Tasarım bulunamadı"),
            QStringLiteral("Kasa bu faturaları basamaz, Tsrm/Tsrm klasöründe tasarımları yok:\n%1\n\nYine de "
                           "kaydedilsin mi?")
                .arg(missing.join(u'\n')),
            QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
        if (answer != QMessageBox::Yes)
            return;
    }
    QString error;
    // choices() is called again here rather than reused from the check. Both read the same box
    // texts, since nothing changes them in between.
    if (!InvoiceChoices::write(m_folder, choices(), &error)) {
        QMessageBox::warning(this, QStringLiteral("DİKKAT"), error);
        return;
    }
    QDialog::accept();
}
