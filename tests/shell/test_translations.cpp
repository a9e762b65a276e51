// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/system_reason.h"
#include "shell/translations.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>

// Qt's own texts, which the cashier sees in file dialogs, standard buttons
// and the system's file errors, come in Turkish once the translations are in.
class TestTranslations : public QObject {
    Q_OBJECT
private slots:
    void qtTextsAreTurkish_data()
    {
        QTest::addColumn<QString>("context");
        QTest::addColumn<QString>("english");
        QTest::newRow("file dialog") << "QFileDialog" << "Look in:";
        QTest::newRow("save button") << "QPlatformTheme" << "Save";
        QTest::newRow("discard button") << "QPlatformTheme" << "Discard";
        QTest::newRow("cancel button") << "QPlatformTheme" << "Cancel";
    }
    void qtTextsAreTurkish()
    {
        QFETCH(QString, context);
        QFETCH(QString, english);
        static const bool installed = installTurkishTranslations(*QCoreApplication::instance());
        QVERIFY2(installed, "Qt's Turkish translations are missing: scripts/install-deps.sh installs qt6-translations-l10n");
        const QString shown = QCoreApplication::translate(context.toLatin1().constData(), english.toLatin1().constData());
        QVERIFY2(shown != english && !shown.isEmpty(), qPrintable(shown));
    }

    // A file error reaches the cashier in Turkish: through Qt's translation,
    // or, where Qt gives English, through the program's own words.
    void fileErrorsAreTurkish_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("english");
        QTest::newRow("missing") << "/yok/boyle/bir/dosya" << "No such file or directory";
        QTest::newRow("a folder") << "/" << "Is a directory";
    }
    void fileErrorsAreTurkish()
    {
        QFETCH(QString, path);
        QFETCH(QString, english);
        QVERIFY(systemReasonText(english) != english);
        installTurkishTranslations(*QCoreApplication::instance());
        QFile file(path);
        QVERIFY(!file.open(QIODevice::ReadWrite));
        const QString shown = systemReasonText(file.errorString());
        QVERIFY2(!shown.isEmpty() && !shown.contains(english, Qt::CaseInsensitive), qPrintable(shown));
    }
};

QTEST_GUILESS_MAIN(TestTranslations)
#include "test_translations.moc"
