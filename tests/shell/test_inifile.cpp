// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/inifile.h"
#include "support/file_contents.h"
#include "support/injected_faults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

#include <unistd.h>

namespace {

// A file as another Windows program left it: mixed-case names, comments,
// blank lines, spaces around '=', a quoted value, Turkish text in 1254.
const QByteArray kForeign =
    "; written by the accounting side\r\n"
    "[Param]\r\n"
    "Kasa = 002\r\n"
    "TkmGen=\\\\SUNUCU\\TKMGENEL\r\n"
    "title=\"\xC7" "AR\xDE" "I\"\r\n"
    "\r\n"
    "[SABLON]\r\n"
    "fatTur=A\r\n"
    "\r\n"
    "; end\r\n";

// Writes the bytes exactly as given, with no text-mode conversion, so each test controls every
// byte the reader sees, including CR LF and byte-order marks. A failing QVERIFY here returns only
// from this helper; Qt still marks the calling test as failed.
void writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestIniFile : public QObject {
    Q_OBJECT
private:
    // Shared by the tests that each use their own file name. Tests that check the folder listing
    // make a separate QTemporaryDir so these files never show up there.
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }

private slots:
    // An empty expected value covers every kind of miss: an absent key, an absent section, and a
    // key that exists only in another section. In each case readKey is expected to return an empty
    // string rather than report an error.
    void read_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::newRow("exact") << "SABLON" << "fatTur" << "A";
        QTest::newRow("names ignore case") << "param" << "KASA" << "002";
        // The stored value starts with two backslashes and has one more inside. It must come back
        // unchanged, so readKey applies no escape handling.
        QTest::newRow("backslashes") << "param" << "tkmgen" << "\\\\SUNUCU\\TKMGENEL";
        // In the file this value is quoted and stored in code page 1254. The expected text shows
        // both that the quotes are dropped and that the bytes are decoded from 1254.
        QTest::newRow("quotes stripped, 1254 read") << "param" << "title" << "ÇARŞI";
        QTest::newRow("missing key") << "param" << "fytno" << "";
        // kasa exists only under [Param]. Finding it while reading [SABLON] would mean the lookup
        // ran past the end of its section.
        QTest::newRow("key of another section") << "sablon" << "kasa" << "";
        QTest::newRow("missing section") << "cari" << "cari" << "";
    }
    void read()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        // Every row rewrites the same path, so each row starts again from the unchanged kForeign.
        const QString file = path(QStringLiteral("read.tkm"));
        writeAll(file, kForeign);
        QCOMPARE(Ini::readKey(section, key, file), value);
    }

    void readLimitsAndMissingFile()
    {
        // A file that does not exist reads as an empty string, the same result as a missing key.
        QCOMPARE(Ini::readKey(QStringLiteral("a"), QStringLiteral("b"), path(QStringLiteral("yok.tkm"))), QString());
        const QString file = path(QStringLiteral("long.tkm"));
        // The value has 300 characters and only the first 254 are expected back, so reads are
        // capped at 254 characters.
        writeAll(file, "[s]\r\nk=" + QByteArray(300, 'x') + "\r\n");
        QCOMPARE(Ini::readKey(QStringLiteral("s"), QStringLiteral("k"), file), QString(254, u'x'));
    }

    // Each row gives the bytes before the write, the key to set, and the exact bytes expected
    // after it. This pins down line ends, line order and encoding, not just what readKey returns.
    void write_data()
    {
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        QByteArray replaced = kForeign;
        // Only this one line changes. The key keeps its file spelling "Kasa" although it is
        // written as "kasa", and the spaces around '=' go away. Comments, blank lines and the
        // other section stay byte for byte.
        replaced.replace("Kasa = 002", "Kasa=005");
        QTest::newRow("replace keeps spelling and other lines") << kForeign << "PARAM" << "kasa" << "005" << replaced;

        QByteArray added = kForeign;
        // The new key goes right after the section's last key and before the blank line that
        // follows it, not at the end of the file.
        added.replace("fatTur=A\r\n", "fatTur=A\r\nfatno=124\r\n");
        QTest::newRow("new key at end of its section") << kForeign << "sablon" << "fatno" << "124" << added;

        // A section that is not there is added after the file's last line, with CR LF line ends
        // like the rest of the file.
        QTest::newRow("new section at end") << kForeign << "iade" << "on" << "1"
                                            << kForeign + "[iade]\r\non=1\r\n";
        // An empty "before" means write() creates no file at all, so writeKey must create the file
        // itself.
        QTest::newRow("missing file created") << QByteArray() << "sifre" << "sifre" << "Gizli1"
                                              << QByteArray("[sifre]\r\nsifre=Gizli1\r\n");
        // The last line had no line end, so one is added before the new key. Otherwise the result
        // would be "x=1y=2".
        QTest::newRow("no newline at end") << QByteArray("[a]\r\nx=1") << "a" << "y" << "2"
                                           << QByteArray("[a]\r\nx=1\r\ny=2\r\n");
        // With no byte-order mark, a value given as a QString is stored as its code page 1254
        // bytes.
        QTest::newRow("value in 1254") << QByteArray("[param]\r\n") << "param" << "title" << "ŞİŞLİ"
                                       << QByteArray("[param]\r\ntitle=\xDE\xDD\xDEL\xDD\r\n");
        // An empty value still leaves "k=" in the file rather than removing the line.
        QTest::newRow("empty value") << QByteArray("[s]\r\nk=eski\r\n") << "s" << "k" << ""
                                     << QByteArray("[s]\r\nk=\r\n");
        // A file saved on Linux keeps its bare LF: one kind of line end per file.
        QTest::newRow("LF file: key replaced") << QByteArray("[param]\nkasa=001\nfisnolari=7\n") << "param"
                                               << "fisnolari" << "8" << QByteArray("[param]\nkasa=001\nfisnolari=8\n");
        QTest::newRow("LF file: key added") << QByteArray("[param]\nkasa=001\n") << "param" << "fisnolari" << "8"
                                            << QByteArray("[param]\nkasa=001\nfisnolari=8\n");
        // The file's LF style comes from its existing lines. The missing final LF is supplied, and
        // the new section uses LF too.
        QTest::newRow("LF file: section added, no end") << QByteArray("[param]\nkasa=001") << "sablon" << "fatno" << "2"
                                                        << QByteArray("[param]\nkasa=001\n[sablon]\nfatno=2\n");
        // A file with mixed line ends gets CR LF for the lines that are added. Its existing
        // bare-LF line is left as it is.
        QTest::newRow("mixed file: CR LF for new lines") << QByteArray("[a]\nx=1\r\n") << "a" << "y" << "2"
                                                         << QByteArray("[a]\nx=1\r\ny=2\r\n");
        // An editor's UTF-8 byte-order mark stays, and the file stays UTF-8.
        QTest::newRow("byte-order mark kept") << QByteArray("\xEF\xBB\xBF[param]\r\nkasaadi=001\r\n") << "param"
                                              << "title" << "ŞİŞLİ"
                                              << QByteArray("\xEF\xBB\xBF[param]\r\nkasaadi=001\r\ntitle=\xC5\x9E\xC4\xB0\xC5\x9EL\xC4\xB0\r\n");
    }
    void write()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        // Each row gets its own directory, so the listing check below sees only what writeKey left
        // behind.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("write.tkm"));
        // Skipping the write for an empty "before" is what makes the "missing file created" row
        // start without a file.
        if (!before.isEmpty())
            writeAll(file, before);
        QVERIFY(Ini::writeKey(section, key, value, file));
        QCOMPARE(readAll(file), after);
        // Reading back proves the written bytes are in a form readKey understands, not just equal
        // to the expected bytes.
        QCOMPARE(Ini::readKey(section, key, file), value);
        // Nothing is left beside the file.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("write.tkm")});
    }

    // A byte-order mark at the start must not hide the first section: the
    // register name and the numbering live there.
    void readPastByteOrderMark_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("value");
        QTest::newRow("first section") << QByteArray("\xEF\xBB\xBF[param]\r\nkasaadi=001\r\n") << "001";
        QTest::newRow("utf-8 text") << QByteArray("\xEF\xBB\xBF[param]\r\nkasaadi=\xC3\x87" "ARŞI\r\n") << "ÇARŞI";
        QTest::newRow("mark alone before a blank line")
            << QByteArray("\xEF\xBB\xBF\r\n[param]\r\nkasaadi=001\r\n") << "001";
        // What a Windows editor's "Unicode" gives: UTF-16 with its mark.
        const QString text = QStringLiteral("[param]\r\nkasaadi=ÇARŞI\r\n");
        // The mark is prepended by hand because QStringEncoder with default flags writes no
        // byte-order mark.
        QTest::newRow("utf-16 little endian") << QByteArray("\xFF\xFE") + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text))
                                              << "ÇARŞI";
        QTest::newRow("utf-16 big endian") << QByteArray("\xFE\xFF") + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(text))
                                           << "ÇARŞI";
    }
    void readPastByteOrderMark()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, value);
        const QString file = path(QStringLiteral("bom.tkm"));
        writeAll(file, bytes);
        QCOMPARE(Ini::readKey(QStringLiteral("param"), QStringLiteral("kasaadi"), file), value);
        // A write finds the section too, instead of adding a second one.
        QVERIFY(Ini::writeKey(QStringLiteral("param"), QStringLiteral("fisnolari"), QStringLiteral("7"), file));
        const QByteArray after = readAll(file);
        // Two bytes are the whole UTF-16 mark and the start of the three-byte UTF-8 mark, so one
        // check covers every row.
        QVERIFY(after.startsWith(bytes.left(2))); // the file keeps its mark and its encoding
        const auto mark = QStringConverter::encodingForData(after);
        // Decoding through the detected encoding lets the count below work for UTF-16, where
        // "[param]" is not stored as ASCII bytes.
        const QString text = mark ? QString(QStringDecoder(*mark)(after)) : QString::fromLatin1(after);
        // Exactly one header is allowed. A write that failed to see the first section behind the
        // mark would append a second one.
        QCOMPARE(text.count(QStringLiteral("[param]")), 1);
        QCOMPARE(Ini::readKey(QStringLiteral("param"), QStringLiteral("kasaadi"), file), value);
        QCOMPARE(Ini::readKey(QStringLiteral("param"), QStringLiteral("fisnolari"), file), QStringLiteral("7"));
    }

    // A disk that fails part way (full, or over a size limit) never empties
    // the file: the write is reported as failed and the old bytes stand.
    void failedWriteKeepsFile_data()
    {
        QTest::addColumn<int>("error");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<bool>("fullDisk");
        // Each row gives an errno value and a failAt count for InjectedFaults; the row names say
        // which step the fault is meant to hit.
        QTest::newRow("full disk at the write") << ENOSPC << 2 << true;
        QTest::newRow("full disk at the sync") << ENOSPC << 3 << true;
        QTest::newRow("size limit at the write") << EFBIG << 2 << false;
        QTest::newRow("rename refused") << EIO << 5 << false;
    }
    void failedWriteKeepsFile()
    {
        QFETCH(int, error);
        QFETCH(int, failAt);
        QFETCH(bool, fullDisk);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("param.tkm"));
        writeAll(file, kForeign);
        InjectedFaults fail(failAt, error, fullDisk ? InjectedFaults::Mode::FullDisk : InjectedFaults::Mode::Once);
        QString message;
        QVERIFY(!Ini::writeKey(QStringLiteral("param"), QStringLiteral("kasa"), QStringLiteral("005"), file, &message));
        // This confirms that the failure really went through the injected fault and not through
        // some earlier, unrelated error.
        QVERIFY(fail.fired());
        // Error messages are expected to begin with the file's name followed by ": ".
        QVERIFY2(message.startsWith(QStringLiteral("param.tkm: ")), qPrintable(message));
        QCOMPARE(readAll(file), kForeign);
        // No temporary or partial file may be left beside the original after the failure.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("param.tkm")});
    }

    // A file that is there but cannot be read is not replaced by one key.
    void unreadableFileIsNotRewritten()
    {
        // The root user can read the file despite its permissions, so this test cannot create the
        // unreadable condition.
        if (::geteuid() == 0)
            QSKIP("root reads every file");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("param.tkm"));
        writeAll(file, kForeign);
        // The file is left writable but unreadable. A writer that treated a failed read as an
        // empty file would replace everything with the one key.
        QVERIFY(QFile::setPermissions(file, QFile::WriteOwner));
        QVERIFY(!Ini::writeKey(QStringLiteral("param"), QStringLiteral("kasa"), QStringLiteral("005"), file));
        // Read permission is restored so the contents can be compared, and so the temporary
        // directory can be cleaned up.
        QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner));
        QCOMPARE(readAll(file), kForeign);
    }

    void writeIntoMissingFolderFails()
    {
        const QString file = path(QStringLiteral("yok/param.tkm"));
        // The parent folder "yok" is never created, so the write must fail, and it must not create
        // the folder or the file either.
        QVERIFY(!Ini::writeKey(QStringLiteral("param"), QStringLiteral("kasa"), QStringLiteral("001"), file));
        QVERIFY(!QFile::exists(file));
    }
};

QTEST_APPLESS_MAIN(TestIniFile)
#include "test_inifile.moc"
