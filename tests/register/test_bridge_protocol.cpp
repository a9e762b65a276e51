// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/bridge_frames.h"
#include "register/bridge_protocol.h"
#include "support/sale_lines.h"

#include <QTest>

using BridgeProtocol::Received;

// Registers the Received enum with Qt's meta-type system; without it Received could not be a
// column type in readMessages_data or be read back with QFETCH.
Q_DECLARE_METATYPE(BridgeProtocol::Received)

namespace {

// Builds a sale line from six texts, each put on its column through lineWith. The texts go in as
// the table would hold them, so every case spells out the exact strings the message must carry,
// decimal commas and thousands dots included.
SaleLine line(const QString& barcode, const QString& name, const QString& qty, const QString& price,
              const QString& rate, const QString& total)
{
    return lineWith({{ColBarcode, barcode}, {ColName, name}, {ColQuantity, qty}, {ColUnitPrice, price},
                     {ColVat, rate}, {ColLineTotal, total}});
}

} // namespace

// Checks the bridge's wire format with no device, process or window: the text of every outgoing
// message, the parsing of every incoming one, and the framing of the byte stream.
class TestBridgeProtocol : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a message built by a BridgeProtocol function with the exact text expected.
    // Pairing keeps only what comes before the first dash, so "1001-Yazarkasa A" and plain "1001"
    // both give "esleme|1001|".
    void sentMessages_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("expected");
        using namespace BridgeProtocol;
        QTest::newRow("pairing") << pairing(QStringLiteral("1001-Yazarkasa A")) << QStringLiteral("esleme|1001|");
        QTest::newRow("pairing without dash") << pairing(QStringLiteral("1001")) << QStringLiteral("esleme|1001|");
        QTest::newRow("barcode switch") << barcodeSwitch(QStringLiteral("1"))
                                        << QStringLiteral("satis|urunbarkoduyazdir|1|");
        QTest::newRow("clear") << saleClear() << QStringLiteral("satis|SatisClear|");
        // registerCaption joins its two parts after the "KASA:" prefix with nothing between them:
        // "01" and "0007" give "KASA:010007".
        QTest::newRow("caption") << footerCaption(registerCaption(QStringLiteral("01"), QStringLiteral("0007")))
                                 << QStringLiteral("satis|Alt_Mesaj1Barkod|KASA:010007|");
        QTest::newRow("footer 2") << footer2() << QStringLiteral("satis|Alt_Mesaj2|Teşekkür Ederiz|");
        QTest::newRow("footer 3") << footer3()
                                  << QStringLiteral("satis|Alt_Mesaj3|İade İşlemlerinde Bu Fişi Yanınızda Bulundurunuz.|");
        QTest::newRow("footer 4") << footer4() << QStringLiteral("satis|Alt_Mesaj4||");
        QTest::newRow("footer 5") << footer5() << QStringLiteral("satis|Alt_Mesaj5||");
        // With quantity 1 the name goes unchanged. After barcode and name come the rate, a fixed
        // 1, a 0, the line total, a 0 and an empty field. The unit price itself is not a field of
        // its own.
        QTest::newRow("line, quantity 1") << saleLine(line(QStringLiteral("869001"), QStringLiteral("EKMEK"),
                                                           QStringLiteral("1"), QStringLiteral("7,50"),
                                                           QStringLiteral("1"), QStringLiteral("7,50")))
                                          << QStringLiteral("satis|SatisEkle|869001|EKMEK|1|1|0|7,50|0||");
        // With quantity 2 the name gains " 2X12,50" (space, quantity, X, unit price), and the
        // total 25,00 takes the price field.
        QTest::newRow("line, quantity 2") << saleLine(line(QStringLiteral("1"), QStringLiteral("ELMA"),
                                                           QStringLiteral("2"), QStringLiteral("12,50"),
                                                           QStringLiteral("10"), QStringLiteral("25,00")))
                                          << QStringLiteral("satis|SatisEkle|1|ELMA 2X12,50|10|1|0|25,00|0||");
        // The string mixes 36 ASCII characters with four Turkish letters. The size check makes
        // sure each of those four letters counts as one character, so the rows below really test a
        // 40-character name.
        const QString forty = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789ŞĞÜİ");
        QCOMPARE(forty.size(), 40);
        // The suffix " 3X1,50" is 7 characters long and the name is cut to its first 25 letters.
        // That gives 25 + 7 = 32 characters of item text.
        QTest::newRow("40 characters, quantity 3")
            << saleLine(line(QStringLiteral("2"), forty, QStringLiteral("3"), QStringLiteral("1,50"),
                             QStringLiteral("20"), QStringLiteral("4,50")))
            << QStringLiteral("satis|SatisEkle|2|ABCDEFGHIJKLMNOPQRSTUVWXY 3X1,50|20|1|0|4,50|0||");
        // Quantity 1 adds no suffix, and all 40 characters go through uncut. The 32-character cap
        // applies only when a suffix is added.
        QTest::newRow("40 characters, quantity 1")
            << saleLine(line(QStringLiteral("2"), forty, QStringLiteral("1"), QStringLiteral("1,50"),
                             QStringLiteral("20"), QStringLiteral("1,50")))
            << QStringLiteral("satis|SatisEkle|2|") + forty + QStringLiteral("|20|1|0|1,50|0||");
        // "|" separates the fields, so a "|" inside a name is replaced by "/". Otherwise the
        // register would read an extra field.
        QTest::newRow("name holding |")
            << saleLine(line(QStringLiteral("3"), QStringLiteral("SU 0,5L | 6LI"), QStringLiteral("1"),
                             QStringLiteral("9,00"), QStringLiteral("1"), QStringLiteral("9,00")))
            << QStringLiteral("satis|SatisEkle|3|SU 0,5L / 6LI|1|1|0|9,00|0||");
        // A line with no name gives an empty string, which means no message at all.
        // wholeSaleInOrder shows such a line left out of the sale.
        QTest::newRow("line without a name") << saleLine(line(QStringLiteral("4"), QString(), QStringLiteral("1"),
                                                              QStringLiteral("1,00"), QStringLiteral("1"),
                                                              QStringLiteral("1,00")))
                                             << QString();
        QTest::newRow("send") << saleSend() << QStringLiteral("satis|SatisGonder|");
        // Cash sends only the amount. A card payment puts the bank ("2") among fixed fields. A
        // return goes out as DigerOdeme with an 8 and a fixed text.
        QTest::newRow("cash") << cashPayment(QStringLiteral("125,50")) << QStringLiteral("Nakit|125,50|");
        QTest::newRow("card") << cardPayment(QStringLiteral("2"), QStringLiteral("40,00"))
                              << QStringLiteral("Kredi|2|1|40,00|1|");
        QTest::newRow("return") << returnPayment(QStringLiteral("15,00"))
                                << QStringLiteral("DigerOdeme|8|15,00|Ürünler İade Alındı|");
        QTest::newRow("cancel payment") << cancelPayment(QStringLiteral("3")) << QStringLiteral("Odemeiptal|3|");
        QTest::newRow("cancel receipt") << cancelReceipt() << QStringLiteral("fisiptal|");
    }
    // Plain string equality on the texts built in sentMessages_data; the building itself happens
    // in the data function.
    void sentMessages()
    {
        QFETCH(QString, message);
        QFETCH(QString, expected);
        QCOMPARE(message, expected);
    }

    // Here the suffix is 35 characters, " 2X" plus a 32-character price. The result is the suffix
    // alone, which is itself longer than the 32-character cap seen in sentMessages.
    void itemTextLeavesNoRoomForAHugeSuffix()
    {
        // A suffix of 32 characters or more sends no name at all, never the whole name.
        const QString price = QStringLiteral("1.234.567.890.123.456.789.012,50");
        QCOMPARE(BridgeProtocol::itemText(QStringLiteral("ELMA"), QStringLiteral("2"), price),
                 QStringLiteral(" 2X") + price);
    }

    // saleMessages sends a fixed order of messages. First the barcode switch with its first
    // argument, then the clear, the caption as given (not passed through registerCaption) and
    // footers 2 to 5. Then comes one SatisEkle per named line, and last the send.
    void wholeSaleInOrder()
    {
        // The middle line is blank in every column. It is skipped rather than sent as an empty
        // SatisEkle, so the expected list holds two lines, not three.
        const QList<SaleLine> lines{
            line(QStringLiteral("1"), QStringLiteral("ELMA"), QStringLiteral("2"), QStringLiteral("12,50"),
                 QStringLiteral("10"), QStringLiteral("25,00")),
            line(QString(), QString(), QString(), QString(), QString(), QString()),
            line(QStringLiteral("2"), QStringLiteral("SÜT"), QStringLiteral("1"), QStringLiteral("30,00"),
                 QStringLiteral("1"), QStringLiteral("30,00")),
        };
        const QStringList expected{
            QStringLiteral("satis|urunbarkoduyazdir|0|"),
            QStringLiteral("satis|SatisClear|"),
            QStringLiteral("satis|Alt_Mesaj1Barkod|KASA:0010012|"),
            QStringLiteral("satis|Alt_Mesaj2|Teşekkür Ederiz|"),
            QStringLiteral("satis|Alt_Mesaj3|İade İşlemlerinde Bu Fişi Yanınızda Bulundurunuz.|"),
            QStringLiteral("satis|Alt_Mesaj4||"),
            QStringLiteral("satis|Alt_Mesaj5||"),
            QStringLiteral("satis|SatisEkle|1|ELMA 2X12,50|10|1|0|25,00|0||"),
            QStringLiteral("satis|SatisEkle|2|SÜT|1|1|0|30,00|0||"),
            QStringLiteral("satis|SatisGonder|"),
        };
        QCOMPARE(BridgeProtocol::saleMessages(QStringLiteral("0"), QStringLiteral("KASA:0010012"), lines), expected);
    }

    // Each row holds the raw text, the expected kind, the expected text and the parsed amount. The
    // expected text is checked only when it is non-empty. Amounts use a decimal comma.
    void readMessages_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Received>("kind");
        QTest::addColumn<QString>("value");
        QTest::addColumn<double>("amount");
        QTest::newRow("pairing ok") << QStringLiteral("EslemeOk|") << Received::PairingOk << QString() << 0.0;
        // For a bare keyword such as pairing OK, the trailing "|" is optional.
        QTest::newRow("pairing ok without |") << QStringLiteral("EslemeOk") << Received::PairingOk << QString() << 0.0;
        QTest::newRow("pairing error") << QStringLiteral("EslemeError|") << Received::PairingError << QString() << 0.0;
        QTest::newRow("alert") << QStringLiteral("AlertMessage|Kağıt bitti|") << Received::Alert
                               << QStringLiteral("Kağıt bitti") << 0.0;
        // A code in brackets is found anywhere in the text, even inside an alert, and it wins over
        // the alert kind. When both codes appear, 61440 is reported whatever their order.
        QTest::newRow("lost 61440") << QStringLiteral("Hata [61440] cihaz yok") << Received::LostConnection61440
                                    << QString() << 0.0;
        QTest::newRow("lost 61447") << QStringLiteral("x[61447]") << Received::LostConnection61447 << QString() << 0.0;
        QTest::newRow("lost inside an alert") << QStringLiteral("AlertMessage|Bağlantı yok [61440]|")
                                              << Received::LostConnection61440 << QString() << 0.0;
        QTest::newRow("both codes: 61440 first") << QStringLiteral("[61447][61440]")
                                                 << Received::LostConnection61440 << QString() << 0.0;
        // "1234,50" is read with a decimal comma as 1234.5, and the text is kept as received.
        QTest::newRow("total") << QStringLiteral("FisBilgileri|TotalReceiptAmount|1234,50|") << Received::TotalAmount
                               << QStringLiteral("1234,50") << 1234.5;
        QTest::newRow("paid") << QStringLiteral("FisBilgileri|TotalReceiptPayment|0,00|") << Received::TotalPayment
                              << QStringLiteral("0,00") << 0.0;
        QTest::newRow("balance") << QStringLiteral("FisBilgileri|Bakiye|55,25|") << Received::Balance
                                 << QStringLiteral("55,25") << 55.25;
        // PaymentOk and PaymentWait do not look at the value after them. It may be "1" or missing
        // altogether.
        QTest::newRow("paid ok") << QStringLiteral("FisBilgileri|PaymentOk|1|") << Received::PaymentOk << QString()
                                 << 0.0;
        QTest::newRow("paid ok without value") << QStringLiteral("FisBilgileri|PaymentOk") << Received::PaymentOk
                                               << QString() << 0.0;
        QTest::newRow("waiting") << QStringLiteral("FisBilgileri|PaymentWait|1|") << Received::PaymentWait << QString()
                                 << 0.0;
        // An unknown receipt-info subkind is classed as Other, not as Unreadable. Only known kinds
        // with bad contents count as errors.
        QTest::newRow("unknown receipt kind") << QStringLiteral("FisBilgileri|Kdv|1|") << Received::Other << QString()
                                              << 0.0;
        QTest::newRow("payment list clear") << QStringLiteral("OdemeListesiClear|") << Received::PaymentListClear
                                            << QString() << 0.0;
        // A payment row takes its amount from the seventh field ("40,00" gives 40.0).
        // paymentRowFields checks the other fields.
        QTest::newRow("payment row") << QStringLiteral("OdemeListesi|2|Kredi|0|0|0|40,00|0|0|Ziraat|")
                                     << Received::PaymentListRow << QString() << 40.0;
        QTest::newRow("pending receipt") << QStringLiteral("Message|BekleyenFis|") << Received::PendingReceipt
                                         << QString() << 0.0;
        QTest::newRow("other message") << QStringLiteral("Message|Merhaba|") << Received::Other << QString() << 0.0;
        QTest::newRow("device") << QStringLiteral("CihazList|1001-Yazarkasa A|") << Received::DeviceListItem
                                << QStringLiteral("1001-Yazarkasa A") << 0.0;
        QTest::newRow("banks clear") << QStringLiteral("BankaListClear|") << Received::BankListClear << QString()
                                     << 0.0;
        QTest::newRow("bank") << QStringLiteral("BankaList|Ziraat Bankası|") << Received::BankListItem
                              << QStringLiteral("Ziraat Bankası") << 0.0;
        QTest::newRow("departments clear") << QStringLiteral("DepartmanListClear|") << Received::DepartmentListClear
                                           << QString() << 0.0;
        QTest::newRow("department") << QStringLiteral("DepartmanList|Gıda %1|") << Received::DepartmentListItem
                                    << QStringLiteral("Gıda %1") << 0.0;
        // An unknown message type is classed as Other rather than Unreadable.
        QTest::newRow("unknown type") << QStringLiteral("Yeni|1|") << Received::Other << QString() << 0.0;
        // Bad input: reported, never acted on.
        QTest::newRow("empty") << QString() << Received::Unreadable << QString() << 0.0;
        // Text without any "|" is Unreadable, except for the bare keywords accepted above.
        QTest::newRow("no |") << QStringLiteral("merhaba") << Received::Unreadable << QString() << 0.0;
        QTest::newRow("alert without |") << QStringLiteral("AlertMessage") << Received::Unreadable << QString() << 0.0;
        // A receipt-info message with an empty kind is only Other. A Bakiye with a missing, empty
        // or non-numeric amount is Unreadable: a kind that carries an amount needs a number that
        // parses.
        QTest::newRow("receipt info without kind") << QStringLiteral("FisBilgileri|") << Received::Other << QString()
                                                   << 0.0;
        QTest::newRow("balance without amount") << QStringLiteral("FisBilgileri|Bakiye") << Received::Unreadable
                                                << QString() << 0.0;
        QTest::newRow("balance not a number") << QStringLiteral("FisBilgileri|Bakiye|on beş|")
                                              << Received::Unreadable << QString() << 0.0;
        QTest::newRow("empty balance") << QStringLiteral("FisBilgileri|Bakiye||") << Received::Unreadable
                                       << QString() << 0.0;
        // A row that stops right after the amount is Unreadable, even though the amount itself
        // parses.
        QTest::newRow("payment row short") << QStringLiteral("OdemeListesi|1|Nakit|0|0|0|10,00|")
                                           << Received::Unreadable << QString() << 0.0;
        QTest::newRow("payment row amount not a number")
            << QStringLiteral("OdemeListesi|1|Nakit|0|0|0|abc|0|0||") << Received::Unreadable << QString() << 0.0;
        // A lone "|" has an empty type and comes out as Other, while empty text is Unreadable.
        QTest::newRow("only |") << QStringLiteral("|") << Received::Other << QString() << 0.0;
    }
    // An Unreadable message must carry a non-empty error. The amount is compared on every row, so
    // kinds without a number must leave it reading as 0.0.
    void readMessages()
    {
        QFETCH(QString, text);
        QFETCH(Received, kind);
        QFETCH(QString, value);
        QFETCH(double, amount);
        const BridgeProtocol::Message m = BridgeProtocol::read(text);
        QCOMPARE(m.kind, kind);
        if (kind == Received::Unreadable)
            QVERIFY(!m.error.isEmpty());
        if (!value.isEmpty())
            QCOMPARE(m.text, value);
        QCOMPARE(m.amount.toDouble(), amount);
    }

    // The letters in the fields between show which positions are read. The number is the 2nd
    // field, the type the 3rd, the amount the 7th and the bank the 10th.
    void paymentRowFields()
    {
        const BridgeProtocol::Message m =
            BridgeProtocol::read(QStringLiteral("OdemeListesi|2|Kredi|x|y|z|40,00|p|q|Ziraat|"));
        QCOMPARE(m.row.number, QStringLiteral("2"));
        QCOMPARE(m.row.type, QStringLiteral("Kredi"));
        QCOMPARE(m.row.amount, QStringLiteral("40,00"));
        QCOMPARE(m.row.bank, QStringLiteral("Ziraat"));
    }

    // Four texts are framed into one byte stream: pairing OK, an empty text, an alert and 3000
    // non-ASCII characters. The stream is fed in pieces of 1, 3, 7 and 1000 bytes. A frame split
    // across pieces must be held back until it is whole, and the empty text must still come out as
    // a frame.
    void framesComeBackWholeFromAnyPieces()
    {
        const QStringList texts{QStringLiteral("EslemeOk|"), QString(), QStringLiteral("AlertMessage|Çağrı|"),
                                QString(3000, u'ş')};
        QByteArray stream;
        for (const QString& t : texts)
            stream += BridgeFrames::frame(t);
        for (int piece : {1, 3, 7, 1000}) {
            BridgeFrames frames;
            QStringList got;
            for (qsizetype i = 0; i < stream.size(); i += piece) {
                frames.append(stream.mid(i, piece));
                // next() gives an empty optional while no whole frame is buffered. The loop drains
                // every complete frame after each piece.
                while (const auto t = frames.next())
                    got.append(*t);
            }
            QCOMPARE(got, texts);
            QVERIFY(!frames.broken());
        }
    }

    // Seven bytes arrive: four 0xff bytes, then "abc". next() gives nothing and marks the stream
    // broken. After that, even a well-formed frame appended later is never returned.
    void oversizedFrameBreaksTheStream()
    {
        BridgeFrames frames;
        frames.append(QByteArray("\xff\xff\xff\xff" "abc", 7));
        QVERIFY(!frames.next());
        QVERIFY(frames.broken());
        frames.append(BridgeFrames::frame(QStringLiteral("EslemeOk|")));
        QVERIFY(!frames.next());
    }
};

// No widgets are used, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestBridgeProtocol)
#include "test_bridge_protocol.moc"
