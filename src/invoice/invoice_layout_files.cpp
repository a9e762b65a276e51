// SPDX-License-Identifier: GPL-3.0-or-later
#include "invoice/invoice_layout_files.h"

#include "shell/textcodec.h"

#include <QFile>

namespace {

// False when the file cannot be opened or reading it fails.
bool readFile(const QString& path, QByteArray* bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

} // namespace

namespace InvoiceLayoutFiles {

// The kind must match exactly: " 1" or an empty kind selects the plain sales file.
QString salesSelectionFile(const QString& kind)
{
    if (kind == u"1")
        return QStringLiteral("E-Fatura.aln");
    if (kind == u"2")
        return QStringLiteral("E-Arsiv.aln");
    if (kind == u"3")
        return QStringLiteral("E-Fatura-YeniCari.aln");
    return QStringLiteral("satfatura.aln");
}

QString returnSelectionFile()
{
    return QStringLiteral("iadefatura.aln");
}

QStringList readLines(const QByteArray& bytes)
{
    // Decoded from Windows-1254 before splitting, so line ends are found in the decoded text.
    const QString text = TextCodec::fromCp1254(bytes);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            lines.append(line);
            line.clear();
            // CR LF counts as one end, while "a\n\nb" still gives "a", "" and "b".
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Text after the last end forms a final line; an empty rest does not, so "a\r\nb\r\n" gives
    // just "a" and "b".
    if (!line.isEmpty())
        lines.append(line);
    return lines;
}

QString layoutName(const QByteArray& selectionFile)
{
    const QStringList lines = readLines(selectionFile);
    return lines.isEmpty() ? QString() : lines.last();
}

QString printerName(const QByteArray& printerFile)
{
    const QStringList lines = readLines(printerFile);
    // Only whole pairs count: five lines make two pairs and give the fourth line; a single line
    // gives "".
    const qsizetype pairs = lines.size() / 2;
    return pairs == 0 ? QString() : lines.at(pairs * 2 - 1);
}

Choice resolve(const ProgramFolder& folder, const QString& selectionFile)
{
    Choice choice;
    QByteArray bytes;
    // When the selection file cannot be read, both fields of the choice stay empty.
    if (!readFile(folder.tsrmDefaultDir() + u'/' + selectionFile, &bytes))
        return choice;
    const QString name = layoutName(bytes);
    // The layout path has no extension; the printer file is that path with ".aln" added.
    choice.layoutPath = folder.tsrmDir() + u'/' + name;
    // When the printer file cannot be read, the layout path stays set and the printer name stays
    // empty.
    if (readFile(choice.layoutPath + QStringLiteral(".aln"), &bytes))
        choice.printerName = printerName(bytes);
    return choice;
}

QByteArray selectionFileBytes(const QString& layout)
{
    // The CR LF ending makes readLines return this single line, so layoutName reads `layout` back.
    return TextCodec::toCp1254(layout + QStringLiteral("\r\n"));
}

QByteArray printerFileBytes(const QString& description, const QString& printer)
{
    // One pair of lines, so printerName reads `printer` back.
    return TextCodec::toCp1254(description + QStringLiteral("\r\n") + printer + QStringLiteral("\r\n"));
}

} // namespace InvoiceLayoutFiles
