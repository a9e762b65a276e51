// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice_choices.h"

#include "invoice/invoice_layout_files.h"
#include "shell/durable_file.h"
#include "shell/textcodec.h"

#include <QDir>
#include <QFile>
#include <QHash>

namespace {

// Returns an empty array when the file cannot be opened, so a missing selection or printer file is
// read the same way as an empty one.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Every line, the last one included, ends in CR LF, and the whole text is encoded to code page
// 1254 through TextCodec.
QByteArray joinLines(const QStringList& lines)
{
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    return TextCodec::toCp1254(text);
}

} // namespace

namespace InvoiceChoices {

// Starts from the five fixed invoice kinds with an empty layout and printer, then fills both from
// the files now on disk.
QList<InvoiceChoice> read(const ProgramFolder& folder)
{
    QList<InvoiceChoice> choices = {
        {QStringLiteral("Satış faturası"), InvoiceLayoutFiles::salesSelectionFile(QString()), {}, {}},
        {QStringLiteral("E-Fatura müşterisine satış"), InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("1")), {}, {}},
        {QStringLiteral("E-Arşiv müşterisine satış"), InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("2")), {}, {}},
        {QStringLiteral("Yeni e-belge carisine satış"), InvoiceLayoutFiles::salesSelectionFile(QStringLiteral("3")), {}, {}},
        {QStringLiteral("İade faturası"), InvoiceLayoutFiles::returnSelectionFile(), {}, {}},
    };
    for (InvoiceChoice& c : choices) {
        // A printer is looked up only when the selection file gave a layout name, and it is read
        // from that layout's .aln file in tsrmDir.
        c.layout = InvoiceLayoutFiles::layoutName(readFile(folder.tsrmDefaultDir() + u'/' + c.selectionFile));
        if (!c.layout.isEmpty())
            c.printer = InvoiceLayoutFiles::printerName(readFile(folder.tsrmDir() + u'/' + c.layout + QStringLiteral(".aln")));
    }
    return choices;
}

// Only regular files in tsrmDir are listed, sorted by name; any name ending in .aln, in any letter
// case, is skipped, so "A.ALN" is left out too.
QStringList layoutNames(const ProgramFolder& folder)
{
    QStringList names;
    const QStringList files = QDir(folder.tsrmDir()).entryList(QDir::Files, QDir::Name);
    for (const QString& f : files) {
        if (!f.endsWith(QLatin1String(".aln"), Qt::CaseInsensitive))
            names << f;
    }
    return names;
}

// Example: the lines {"x", "old"} with layout "new" give "x\r\nnew\r\n", and an empty file gives
// "new\r\n". An empty layout writes an empty last line, which is how write() stores a kind with no
// layout.
QByteArray withLayout(const QByteArray& selectionFile, const QString& layout)
{
    QStringList lines = InvoiceLayoutFiles::readLines(selectionFile);
    if (lines.isEmpty())
        lines << layout;
    else
        lines.last() = layout;
    return joinLines(lines);
}

QByteArray withPrinter(const QByteArray& printerFile, const QString& description, const QString& printer)
{
    QStringList lines = InvoiceLayoutFiles::readLines(printerFile);
    // Lines are taken as description/printer pairs, and an odd trailing line belongs to no pair.
    // Example: 5 lines give pairs = 2, so index 3 is replaced and index 4 stays. With zero or one
    // line, a new pair is put in front, so a lone line ends up after it.
    const qsizetype pairs = lines.size() / 2;
    if (pairs == 0) {
        lines = QStringList{description, printer} + lines;
    } else {
        lines[pairs * 2 - 1] = printer;
    }
    return joinLines(lines);
}

// Every choice is checked before any file is written, so a bad name or a printer conflict leaves
// all files untouched. A write failure later returns false, and files already replaced stay
// replaced.
bool write(const ProgramFolder& folder, const QList<InvoiceChoice>& choices, QString* error)
{
    QHash<QString, QString> printerOf;
    for (const InvoiceChoice& c : choices) {
        if (c.layout.isEmpty())
            continue;
        // The layout name becomes part of a path in tsrmDir, so a separator or a leading dot
        // (which also covers "." and "..") is refused.
        if (c.layout.contains(u'/') || c.layout.contains(u'\\') || c.layout.startsWith(u'.')) {
            if (error)
                *error = QStringLiteral("Tasarım adı bir dosya adı olmalı: ") + c.layout;
            return false;
        }
        // Two kinds may share a layout only with the same printer, because that printer lives in
        // the layout's single .aln file. An empty printer counts as a value, so "" against "X" is
        // a conflict.
        const auto it = printerOf.constFind(c.layout);
        if (it != printerOf.constEnd() && *it != c.printer) {
            if (error)
                *error = QStringLiteral("%1 tasarımı için iki ayrı yazıcı seçilmiş (%2, %3): bir tasarımın bir yazıcısı olur.")
                             .arg(c.layout, *it, c.printer);
            return false;
        }
        printerOf.insert(c.layout, c.printer);
    }
    // The current files are read again so that a selection file is replaced only when its layout
    // differs from what it says now. It is also replaced when its kind is not among the kinds
    // read.
    const QList<InvoiceChoice> now = read(folder);
    for (qsizetype i = 0; i < choices.size(); ++i) {
        const InvoiceChoice& c = choices.at(i);
        const InvoiceChoice* before = nullptr;
        for (const InvoiceChoice& n : now) {
            if (n.selectionFile == c.selectionFile)
                before = &n;
        }
        QString why;
        const QString selectionPath = folder.tsrmDefaultDir() + u'/' + c.selectionFile;
        if ((!before || before->layout != c.layout)
            && !DurableFile::replace(selectionPath, withLayout(readFile(selectionPath), c.layout), &why)) {
            if (error)
                *error = QStringLiteral("Seçim dosyası yazılamadı: %1: %2").arg(selectionPath, why);
            return false;
        }
        // A kind with no layout has no printer file to write.
        if (c.layout.isEmpty())
            continue;
        const QString printerPath = folder.tsrmDir() + u'/' + c.layout + QStringLiteral(".aln");
        const QByteArray old = readFile(printerPath);
        // The comparison uses the printer the file names right now, so a file whose printer
        // already matches keeps its bytes.
        if (InvoiceLayoutFiles::printerName(old) == c.printer)
            continue;
        // When a pair has to be added, its description is the layout name.
        if (!DurableFile::replace(printerPath, withPrinter(old, c.layout, c.printer), &why)) {
            if (error)
                *error = QStringLiteral("Yazıcı dosyası yazılamadı: %1: %2").arg(printerPath, why);
            return false;
        }
    }
    return true;
}

} // namespace InvoiceChoices
