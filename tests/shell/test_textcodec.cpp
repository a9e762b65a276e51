// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/textcodec.h"

#include <QTest>

// Checks TextCodec with data-driven Qt tests: each _data slot fills a table of rows, and the slot
// of the same name fetches one row at a time and compares the codec's result with it. Text goes to
// code pages 1254 and 857, and back from 1254. Uppercasing must keep the Turkish dotted and
// dotless i apart, so "ince" becomes "İNCE" while "ılık" becomes "ILIK".
class TestTextCodec : public QObject {
    Q_OBJECT
private slots:
    void codePages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("cp1254");
        QTest::addColumn<QByteArray>("cp857");
        // Each row gives one text and the bytes each code page must produce; the two byte columns
        // differ for the same letters.
        QTest::newRow("upper") << QStringLiteral("ÇĞİÖŞÜ") << QByteArray("\xC7\xD0\xDD\xD6\xDE\xDC")
                               << QByteArray("\x80\xA6\x98\x99\x9E\x9A");
        QTest::newRow("lower") << QStringLiteral("çğıöşü") << QByteArray("\xE7\xF0\xFD\xF6\xFE\xFC")
                               << QByteArray("\x87\xA7\x8D\x94\x9F\x81");
        QTest::newRow("ascii") << QStringLiteral("Su 1,5 L") << QByteArray("Su 1,5 L") << QByteArray("Su 1,5 L");
        // The euro sign exists in 1254 but not in 857; a letter of neither becomes '?'.
        QTest::newRow("missing letters") << QStringLiteral("€5 Ж") << QByteArray("\x80" "5 ?") << QByteArray("?5 ?");
    }
    void codePages()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, cp1254);
        QFETCH(QByteArray, cp857);
        QCOMPARE(TextCodec::toCp1254(text), cp1254);
        QCOMPARE(TextCodec::toCp857(text), cp857);
        // A '?' stands for a letter the page lacks, and decoding it cannot give the letter back,
        // so only rows without one are checked in reverse: every row but "missing letters".
        if (!cp1254.contains('?'))
            QCOMPARE(TextCodec::fromCp1254(cp1254), text);
    }

    void trUpper_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("upper");
        QTest::newRow("dotted i") << QStringLiteral("ince") << QStringLiteral("İNCE");
        QTest::newRow("dotless i") << QStringLiteral("ılık") << QStringLiteral("ILIK");
        QTest::newRow("all letters") << QStringLiteral("çiçek yağı şöğüt") << QStringLiteral("ÇİÇEK YAĞI ŞÖĞÜT");
        QTest::newRow("already upper") << QStringLiteral("İSTANBUL") << QStringLiteral("İSTANBUL");
    }
    void trUpper()
    {
        QFETCH(QString, text);
        QFETCH(QString, upper);
        QCOMPARE(TextCodec::trUpper(text), upper);
    }
};

QTEST_APPLESS_MAIN(TestTextCodec)
#include "test_textcodec.moc"
