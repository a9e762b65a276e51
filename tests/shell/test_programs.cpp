// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/programs.h"
#include "shell/quiet_messages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The parent folders are created first. Setting owner-execute on the one-line script lets it count
// as a program in the tree.
void makeProgram(const QString& path)
{
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("#!/bin/sh\n");
    file.close();
    QVERIFY(file.setPermissions(file.permissions() | QFileDevice::ExeOwner));
}

// Kept in a function-local static because capture is a plain function pointer and has nowhere else
// to keep state.
QStringList& captured()
{
    static QStringList lines;
    return lines;
}

// Matches the QtMessageHandler signature; the message type and context are ignored, only the text
// is recorded.
void capture(QtMsgType, const QMessageLogContext&, const QString& message)
{
    captured().append(message);
}

} // namespace

class TestPrograms : public QObject {
    Q_OBJECT
private slots:
    // A tree laid out as an installation (usr/bin, usr/lib/kasapro) or as a
    // build, a program folder beside it; "%b" is the till's folder, "%h"
    // the package's helper folder, "%f" the program folder.
    void choosesTheHelper_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("inFolder");
        QTest::addColumn<QString>("passedOver");
        // Paths use the placeholders described above. An empty expected or passedOver means there
        // is no path, because place leaves an empty string empty.
        QTest::newRow("build: the folder's copy") << false << QStringList{"%b/kasakopru", "%f/kasakopru"}
                                                  << "kasakopru" << "%f/kasakopru" << true << "";
        QTest::newRow("build: no copy, nothing") << false << QStringList{"%b/kasakopru"} << "kasakopru" << "" << false
                                                 << "";
        QTest::newRow("installed: the package's, not the old copy")
            << true << QStringList{"%h/kasakopru", "%f/kasakopru"} << "kasakopru" << "%h/kasakopru" << false
            << "%f/kasakopru";
        QTest::newRow("installed: the package's, no copy") << true << QStringList{"%h/kasakopru"} << "kasakopru"
                                                           << "%h/kasakopru" << false << "";
        QTest::newRow("installed: beside the till") << true << QStringList{"%b/kasapro-tasarim", "%f/kasapro-tasarim"}
                                                    << "kasapro-tasarim" << "%b/kasapro-tasarim" << false
                                                    << "%f/kasapro-tasarim";
        // When installed, a helper missing from the package is not replaced by the program
        // folder's copy; that copy is reported as passed over instead.
        QTest::newRow("installed: missing from the package, never the old copy")
            << true << QStringList{"%f/kasakopru"} << "kasakopru" << "" << false << "%f/kasakopru";
    }

    void choosesTheHelper()
    {
        QFETCH(bool, installed);
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QFETCH(QString, expected);
        QFETCH(bool, inFolder);
        QFETCH(QString, passedOver);
        QTemporaryDir root;
        const QString bin = root.filePath(QStringLiteral("usr/bin"));
        QVERIFY(QDir().mkpath(bin));
        // The helper folder is derived from bin and is expected to be a folder under usr/lib,
        // beside bin.
        const QString helpers = Programs::installedHelperDir(bin);
        QCOMPARE(helpers, root.filePath(QStringLiteral("usr/lib/kasapro")));
        // The only difference between the two layouts is whether the helper folder exists, so
        // isInstalled is expected to follow that folder.
        if (installed)
            QVERIFY(QDir().mkpath(helpers));
        // The folder name includes a non-ASCII letter, so the paths are tested beyond plain ASCII.
        const QString folder = root.filePath(QStringLiteral("dükkan"));
        QVERIFY(QDir().mkpath(folder));
        auto place = [&](QString path) {
            return path.replace(QStringLiteral("%b"), bin).replace(QStringLiteral("%h"), helpers)
                .replace(QStringLiteral("%f"), folder);
        };
        for (const QString& path : present)
            makeProgram(place(path));

        QCOMPARE(Programs::isInstalled(bin), installed);
        // helper reports the chosen path, whether that path came from the program folder, and any
        // folder copy that was skipped.
        const Programs::Helper helper = Programs::findHelper(name, folder, bin);
        QCOMPARE(helper.path, place(expected));
        QCOMPARE(helper.inFolder, inFolder);
        QCOMPARE(helper.passedOver, place(passedOver));
    }

    // Only the notice of a missing sound server is kept off the terminal;
    // Qt Multimedia's other failures and every other message get through.
    void keepsOnlyTheSoundServerNoticeQuiet_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("shown");
        QTest::newRow("no sound server") << int(QtWarningMsg) << "PulseAudioService: pa_context_connect() failed"
                                         << false;
        QTest::newRow("no context") << int(QtWarningMsg) << "PulseAudioService: Unable to create new pulseaudio context"
                                    << true;
        QTest::newRow("the same text as a critical") << int(QtCriticalMsg)
                                                     << "PulseAudioService: pa_context_connect() failed" << true;
        QTest::newRow("the same text and more") << int(QtWarningMsg)
                                                << "PulseAudioService: pa_context_connect() failed: access denied" << true;
        QTest::newRow("another warning") << int(QtWarningMsg) << "QFile::open: No file name specified" << true;
    }

    void keepsOnlyTheSoundServerNoticeQuiet()
    {
        QFETCH(int, type);
        QFETCH(QString, message);
        QFETCH(bool, shown);
        const QtMessageHandler before = qInstallMessageHandler(capture);
        // Installed after capture, and the test expects the messages this filter lets through to
        // reach capture.
        QuietMessages::install();
        // Cleared after installing, so each row starts empty and only this row's message is
        // counted.
        captured().clear();
        const QMessageLogger logger;
        // The text is passed through "%s", so any '%' in a message is never read as a format
        // directive.
        if (type == QtWarningMsg)
            logger.warning("%s", qPrintable(message));
        else
            logger.critical("%s", qPrintable(message));
        // Restoring the earlier handler also removes the quiet filter; each row installs it again.
        qInstallMessageHandler(before);
        QCOMPARE(captured(), shown ? QStringList{message} : QStringList{});
    }
};

// No QApplication is created, because the helper lookup and the message filter need no event loop.
QTEST_APPLESS_MAIN(TestPrograms)
#include "test_programs.moc"
