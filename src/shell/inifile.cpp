// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/inifile.h"

#include "shell/durable_file.h"
#include "shell/textcodec.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringDecoder>
#include <QStringEncoder>

namespace {

// How the file's text is stored: the Windows code page, or what an editor's
// "UTF-8" or "Unicode" gives (with a byte-order mark). A write keeps it.
enum class Encoding { Cp1254, Utf8, Utf16Le, Utf16Be };

// One line of the file (without its '\n'; a '\r' before it stays part of
// the line so untouched lines are written back exactly). UTF-16 files are
// held as UTF-8 in memory and turned back when written.
struct Line {
    QByteArray raw;
    bool utf8 = false;
    QString text() const
    {
        QByteArray b = raw;
        if (b.endsWith('\r'))
            b.chop(1);
        return (utf8 ? QString::fromUtf8(b) : TextCodec::fromCp1254(b)).trimmed();
    }
};

QByteArray encode(const QString& text, bool utf8)
{
    return utf8 ? text.toUtf8() : TextCodec::toCp1254(text);
}

const QByteArray kUtf8Bom = QByteArrayLiteral("\xEF\xBB\xBF");
const QByteArray kUtf16LeBom = QByteArrayLiteral("\xFF\xFE");
const QByteArray kUtf16BeBom = QByteArrayLiteral("\xFE\xFF");

// Takes the byte-order mark off and gives the bytes the lines are cut from.
QByteArray decodeFile(QByteArray all, Encoding* encoding)
{
    auto fromUtf16 = [&all](qsizetype bom, QStringConverter::Encoding e) {
        QStringDecoder decode(e);
        const QString text = decode(QByteArrayView(all).sliced(bom));
        return text.toUtf8();
    };
    if (all.startsWith(kUtf8Bom)) {
        *encoding = Encoding::Utf8;
        return all.sliced(kUtf8Bom.size());
    }
    if (all.startsWith(kUtf16LeBom)) {
        *encoding = Encoding::Utf16Le;
        return fromUtf16(kUtf16LeBom.size(), QStringConverter::Utf16LE);
    }
    if (all.startsWith(kUtf16BeBom)) {
        *encoding = Encoding::Utf16Be;
        return fromUtf16(kUtf16BeBom.size(), QStringConverter::Utf16BE);
    }
    *encoding = Encoding::Cp1254;
    return all;
}

QByteArray encodeFile(const QByteArray& body, Encoding encoding)
{
    switch (encoding) {
    case Encoding::Cp1254: return body;
    case Encoding::Utf8: return kUtf8Bom + body;
    case Encoding::Utf16Le: {
        QStringEncoder encode(QStringConverter::Utf16LE);
        return kUtf16LeBom + QByteArray(encode(QString::fromUtf8(body)));
    }
    case Encoding::Utf16Be: {
        QStringEncoder encode(QStringConverter::Utf16BE);
        return kUtf16BeBom + QByteArray(encode(QString::fromUtf8(body)));
    }
    }
    return body;
}

// A byte-order mark (left by editors) is read past, or the first section
// would go unseen; `encoding` tells the writer how to store the file again.
// `unreadable` is set for a file that is there but cannot be read.
QList<Line> readLines(const QString& path, bool* endsWithNewline = nullptr, Encoding* encoding = nullptr,
                      bool* unreadable = nullptr)
{
    QList<Line> lines;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (unreadable)
            *unreadable = f.exists();
        return lines;
    }
    const QByteArray raw = f.readAll();
    if (f.error() != QFileDevice::NoError) {
        if (unreadable)
            *unreadable = true;
        return lines;
    }
    Encoding stored = Encoding::Cp1254;
    const QByteArray all = decodeFile(raw, &stored);
    if (encoding)
        *encoding = stored;
    if (endsWithNewline)
        *endsWithNewline = all.isEmpty() || all.endsWith('\n');
    if (all.isEmpty())
        return lines;
    const QList<QByteArray> parts = all.split('\n');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i == parts.size() - 1 && parts.at(i).isEmpty())
            break; // the empty piece after the last newline
        lines.append(Line{parts.at(i), stored != Encoding::Cp1254});
    }
    return lines;
}

// "[name]" gives name; anything else gives a null string.
QString sectionName(const QString& line)
{
    if (!line.startsWith(u'['))
        return QString();
    const qsizetype close = line.indexOf(u']');
    if (close < 0)
        return QString();
    return line.mid(1, close - 1).trimmed();
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// For "key=value" lines: the key name, trimmed; otherwise a null string.
QString keyName(const QString& line, QString* value = nullptr)
{
    const qsizetype eq = line.indexOf(u'=');
    if (eq <= 0)
        return QString();
    if (value)
        *value = line.mid(eq + 1).trimmed();
    return line.left(eq).trimmed();
}

QString unquote(const QString& v)
{
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

} // namespace

namespace Ini {

QString readKey(const QString& section, const QString& key, const QString& path)
{
    return readSection(section, path).value(key.toLower());
}

bool hasSection(const QString& section, const QString& path)
{
    for (const Line& line : readLines(path)) {
        if (sameName(sectionName(line.text()), section))
            return true;
    }
    return false;
}

QHash<QString, QString> readSection(const QString& section, const QString& path)
{
    QHash<QString, QString> keys;
    bool inSection = false;
    for (const Line& line : readLines(path)) {
        const QString text = line.text();
        const QString sec = sectionName(text);
        if (!sec.isNull()) {
            inSection = sameName(sec, section);
            continue;
        }
        if (!inSection)
            continue;
        QString value;
        const QString name = keyName(text, &value).toLower();
        if (!name.isEmpty() && !keys.contains(name))
            keys.insert(name, unquote(value).left(kMaxValueLength));
    }
    return keys;
}

namespace {

// Sets one key in the lines read from a file, as writeKey describes.
void setKey(QList<Line>* lines, bool* endsWithNewline, bool bom, const QByteArray& cr, const KeyValue& entry)
{
    const QByteArray newLine = encode(entry.key + u'=' + entry.value, bom) + cr;

    qsizetype sectionStart = -1;  // index of the "[section]" line
    qsizetype lastInSection = -1; // its last key line: new keys go after it
    qsizetype keyLine = -1;
    bool inSection = false;
    for (qsizetype i = 0; i < lines->size(); ++i) {
        const QString text = lines->at(i).text();
        const QString sec = sectionName(text);
        if (!sec.isNull()) {
            if (inSection)
                break; // the section ended; only its first occurrence counts
            inSection = sameName(sec, entry.section);
            if (inSection) {
                sectionStart = i;
                lastInSection = i;
            }
            continue;
        }
        if (!inSection)
            continue;
        const QString name = keyName(text);
        if (!name.isNull())
            lastInSection = i;
        if (sameName(name, entry.key)) {
            keyLine = i;
            break;
        }
    }

    if (keyLine >= 0) {
        // Keep the key's own spelling as the file has it.
        const QString text = lines->at(keyLine).text();
        const QString spelled = keyName(text);
        const bool ownCr = lines->at(keyLine).raw.endsWith('\r');
        (*lines)[keyLine].raw = encode(spelled + u'=' + entry.value, bom) + (ownCr ? QByteArray("\r") : cr);
    } else {
        // A file that stopped in the middle of its last line gets that line ended first.
        if (!lines->isEmpty() && !*endsWithNewline && !lines->last().raw.endsWith('\r'))
            lines->last().raw += cr;
        *endsWithNewline = true;
        if (sectionStart >= 0) {
            lines->insert(lastInSection + 1, Line{newLine, bom});
        } else {
            lines->append(Line{encode(u'[' + entry.section + u']', bom) + cr, bom});
            lines->append(Line{newLine, bom});
        }
    }
}

// The line end that new lines get: CR LF, as Windows writes it, unless
// every ended line of the file has a bare LF (a file saved on Linux), so a
// rewrite never leaves one file with both kinds.
QByteArray lineEnd(const QList<Line>& lines, bool endsWithNewline)
{
    const qsizetype ended = endsWithNewline ? lines.size() : lines.size() - 1;
    if (ended <= 0)
        return QByteArrayLiteral("\r");
    for (qsizetype i = 0; i < ended; ++i) {
        if (lines.at(i).raw.endsWith('\r'))
            return QByteArrayLiteral("\r");
    }
    return QByteArray();
}

} // namespace

bool writeKey(const QString& section, const QString& key, const QString& value, const QString& path, QString* error)
{
    return writeKeys({{section, key, value}}, path, error);
}

namespace {

QByteArray fileBytes(const QList<Line>& lines, Encoding encoding, bool endsWithNewline)
{
    QByteArray out;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        out += lines.at(i).raw;
        if (i + 1 < lines.size() || endsWithNewline)
            out += '\n';
    }
    return encodeFile(out, encoding);
}

} // namespace

bool writeKeys(const QList<KeyValue>& entries, const QString& path, QString* error,
               DurableFile::FolderSync folderSync)
{
    bool endsWithNewline = true;
    Encoding encoding = Encoding::Cp1254;
    bool unreadable = false;
    QList<Line> lines = readLines(path, &endsWithNewline, &encoding, &unreadable);
    const bool bom = encoding != Encoding::Cp1254;
    if (unreadable) {
        // Writing now would replace every other key with nothing.
        if (error)
            *error = QFileInfo(path).fileName() + QStringLiteral(": okunamadı, yazılmadı");
        return false;
    }
    const QByteArray cr = lineEnd(lines, endsWithNewline);
    for (const KeyValue& entry : entries)
        setKey(&lines, &endsWithNewline, bom, cr, entry);
    return DurableFile::replace(path, fileBytes(lines, encoding, endsWithNewline), error, folderSync);
}

bool writeNewFile(const QList<KeyValue>& entries, const QString& path, QString* error)
{
    QList<Line> lines;
    bool endsWithNewline = true;
    for (const KeyValue& entry : entries)
        setKey(&lines, &endsWithNewline, false, QByteArrayLiteral("\r"), entry);
    return DurableFile::replace(path, fileBytes(lines, Encoding::Cp1254, endsWithNewline), error);
}

} // namespace Ini
