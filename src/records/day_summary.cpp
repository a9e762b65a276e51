// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/day_summary.h"

#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "records/register_takings.h"
#include "shell/money.h"
#include "shell/numbers.h"
#include "shell/textcodec.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Separates the fields of a block's header line.
const QString kMarker = QStringLiteral("<#>");

struct Line {
    QString stockCode, name;
    int rate = 0;
    double quantity = 0, total = 0;
};

// top and card come from the 03-TOP- and 05-KRD- lines; the 04-NAK- amount is checked but not
// kept, and cash is taken later as top minus card.
struct Block {
    bool isReturn = false;
    bool hasCustomer = false;
    QList<Line> lines;
    double top = 0, card = 0;
};

// A 12-wide amount field from `from`, as the window showed it.
std::optional<double> amountAt(const QString& line, int from)
{
    return Num::parse(line.mid(from, 12));
}

// An "02-SAT-" line taken by position: nine fields of fixed width, one "-" between each.
std::optional<Line> saleLine(const QString& text)
{
    // Positions of the "-" between fields in a 227-character line: stock code 7–46, an unread
    // field 48–87, name 89–168, an unread field 170–171, rate 173–174, amounts at 176, quantity at
    // 189, amounts at 202 and 215 (the line total), each 12 wide; 215 + 12 = 227.
    static const int separators[] = {47, 88, 169, 172, 175, 188, 201, 214};
    if (text.size() != 227 || !text.startsWith(QStringLiteral("02-SAT-")))
        return std::nullopt;
    for (const int s : separators) {
        if (text.at(s) != u'-')
            return std::nullopt;
    }
    const std::optional<int> rate = Num::parseInt(text.mid(173, 2).trimmed());
    const std::optional<double> quantity = Num::parse(text.mid(189, 12));
    const std::optional<double> total = amountAt(text, 215);
    // The amounts at 176 and 202 are not kept but must parse, so one damaged field makes the whole
    // block unreadable.
    if (!rate || !quantity || !total || !amountAt(text, 176) || !amountAt(text, 202))
        return std::nullopt;
    return Line{text.mid(7, 40).trimmed(), text.mid(89, 80).trimmed(), *rate, *quantity, *total};
}

// A totals line "0N-XXX-" with its one amount field.
std::optional<double> totalsLine(const QString& text, const char* start)
{
    // Exactly 19 characters: the seven-character "0N-XXX-" prefix and one 12-wide amount.
    if (text.size() != 19 || !text.startsWith(QLatin1String(start)))
        return std::nullopt;
    return amountAt(text, 7);
}

// The block that starts at lines[at], or nullopt when it is not whole;
// `next` is set to the line after it.
std::optional<Block> readBlock(const QStringList& lines, qsizetype at, qsizetype* next)
{
    Block block;
    const QString& header = lines.at(at);
    block.isReturn = header.startsWith(QStringLiteral("01-SIA-"));
    const QStringList fields = header.split(kMarker);
    if (!block.isReturn) {
        // A sale header needs at least 11 fields; a name in field 2 or 3 makes the block an
        // invoice. Return headers are not split-checked.
        if (fields.size() < 11)
            return std::nullopt;
        block.hasCustomer = !fields.at(2).trimmed().isEmpty() || !fields.at(3).trimmed().isEmpty();
    }
    qsizetype i = at + 1;
    for (; i < lines.size() && lines.at(i).startsWith(QStringLiteral("02-")); ++i) {
        const std::optional<Line> line = saleLine(lines.at(i));
        if (!line)
            return std::nullopt;
        block.lines.append(*line);
    }
    // The four totals lines must all be there: with 10 lines and i = 6, the last one is lines[9]
    // and the block can close.
    if (i + 3 >= lines.size())
        return std::nullopt;
    const std::optional<double> top = totalsLine(lines.at(i), "03-TOP-");
    const std::optional<double> cash = totalsLine(lines.at(i + 1), "04-NAK-");
    const std::optional<double> card = totalsLine(lines.at(i + 2), "05-KRD-");
    if (!top || !cash || !card || lines.at(i + 3) != QStringLiteral("06-SON"))
        return std::nullopt;
    block.top = *top;
    block.card = *card;
    *next = i + 4;
    return block;
}

struct FileRead {
    QList<Block> blocks;
    QStringList unreadable;
};

FileRead readFile(const QString& path)
{
    FileRead out;
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.unreadable.append(name + QStringLiteral(": dosya açılamadı"));
        return out;
    }
    // The files are Windows-1254 text with CRLF line ends.
    QStringList lines = TextCodec::fromCp1254(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the line end of the last line; anything else there is a cut block
    // Counts every record tried, broken ones too, so the message names the record's place in the
    // file.
    int blockNumber = 0;
    qsizetype i = 0;
    while (i < lines.size()) {
        ++blockNumber;
        const QString& line = lines.at(i);
        qsizetype next = i + 1;
        std::optional<Block> block;
        if (line.startsWith(QStringLiteral("01-FIS-")) || line.startsWith(QStringLiteral("01-SIA-")))
            block = readBlock(lines, i, &next);
        if (block) {
            out.blocks.append(*block);
            i = next;
            continue;
        }
        out.unreadable.append(name + QStringLiteral(": ") + QString::number(blockNumber) + QStringLiteral(". kayıt"));
        // On to the next header: the rest of a broken block is not read as blocks of its own.
        i += 1;
        while (i < lines.size() && !lines.at(i).startsWith(QStringLiteral("01-")))
            ++i;
    }
    // No block readable at all: the per-record messages give way to one saying the file is not in
    // record layout.
    if (out.blocks.isEmpty() && !out.unreadable.isEmpty())
        out.unreadable = QStringList{name + QStringLiteral(": dosya kayıt düzeninde değil")};
    return out;
}

// The files of a day named `prefix` + a register name; a name with a dot
// in it is a copy someone made ("HR121226.001.yedek"), not a register's file.
QStringList namedDayFiles(const QString& haraketDir, const QString& prefix)
{
    QStringList out;
    // QDir name filters match without regard to case, so the prefix is checked again below, this
    // time case-sensitively.
    const QStringList found = QDir(haraketDir).entryList(QStringList{prefix + u'*'}, QDir::Files, QDir::Name);
    for (const QString& name : found) {
        const QString registerName = name.mid(prefix.size());
        // A file named exactly the prefix has no register name and is skipped.
        if (name.startsWith(prefix) && !registerName.isEmpty() && !registerName.contains(u'.'))
            out.append(name);
    }
    return out;
}

QStringList dayFiles(const QString& haraketDir, const QDate& date)
{
    return namedDayFiles(haraketDir, MovementFile::fileName(date, QString()));
}

qint64 kurus(double value)
{
    // Differences are taken in whole kuruş, so floating-point noise in the sums never shows as a
    // difference.
    return Money::round(value).kurus();
}

} // namespace

// Sums the 03-TOP- amount of every readable sale block in all registers' files of the day; return
// blocks are left out, not subtracted.
double DaySummary::takings(const QString& haraketDir, const QDate& date)
{
    double sum = 0;
    for (const QString& name : dayFiles(haraketDir, date)) {
        for (const Block& b : readFile(QDir(haraketDir).filePath(name)).blocks) {
            if (!b.isReturn)
                sum += b.top;
        }
    }
    return sum;
}

DaySummary DaySummary::read(const QString& haraketDir, const QDate& date)
{
    DaySummary s;
    s.date = date;
    const QString prefix = MovementFile::fileName(date, QString());
    // An ordered map, so byRate comes out from the lowest rate up.
    std::map<int, RateSales> rates;
    QList<ProductSales> products;
    QHash<QString, qsizetype> productIndex;
    for (const QString& name : dayFiles(haraketDir, date)) {
        s.registers.append(name.mid(prefix.size()));
        const FileRead file = readFile(QDir(haraketDir).filePath(name));
        s.unreadable += file.unreadable;
        for (const Block& b : file.blocks) {
            if (b.isReturn) {
                ++s.returnBlocks;
                s.fromBlocks.returns += b.top;
                continue;
            }
            ++(b.hasCustomer ? s.invoices : s.receipts);
            s.fromBlocks.card += b.card;
            // Cash is what the card did not pay: top 100,00 with card 40,00 counts 60,00 cash.
            s.fromBlocks.cash += b.top - b.card;
            for (const Line& l : b.lines) {
                RateSales& r = rates[l.rate];
                r.rate = l.rate;
                r.gross += l.total;
                // Line totals include VAT: 118 at rate 18 gives net 118 / 1.18 = 100 and VAT 18.
                const double net = l.total / (1.0 + l.rate / 100.0);
                r.net += net;
                r.vat += l.total - net;
                // Lines without a stock code are merged by name.
                const QString key = l.stockCode.isEmpty() ? l.name : l.stockCode;
                auto found = productIndex.constFind(key);
                if (found == productIndex.constEnd()) {
                    found = productIndex.insert(key, products.size());
                    // Products keep first-seen order; productIndex maps each key to its place in
                    // that list.
                    products.append(ProductSales{l.stockCode, l.name, 0, 0});
                }
                products[*found].quantity += l.quantity;
                products[*found].amount += l.total;
            }
        }
    }
    for (const auto& [rate, sales] : rates)
        s.byRate.append(sales);
    // Stable, so products with equal amounts keep first-seen order before the first ten are taken.
    std::stable_sort(products.begin(), products.end(),
                     [](const ProductSales& a, const ProductSales& b) { return a.amount > b.amount; });
    s.topProducts = products.mid(0, 10);

    const QString takingsPrefix = RegisterTakings::fileName(date, QString());
    for (const QString& name : namedDayFiles(haraketDir, takingsPrefix)) {
        for (const RegisterTakings::Receipt& r : RegisterTakings::read(QDir(haraketDir).filePath(name))) {
            ++s.registerReceipts;
            // Register amounts are whole kuruş; a negative total of -2500 counts 25,00 as a
            // return.
            if (r.total() < 0) { // a return the register paid out
                s.fromRegisters.returns += static_cast<double>(-r.total()) / 100;
                continue;
            }
            s.fromRegisters.cash += static_cast<double>(r.cash) / 100;
            s.fromRegisters.card += static_cast<double>(r.card()) / 100;
        }
    }

    const QString totalsPath = DailyTotals::path(haraketDir, date);
    // Left empty when there is no totals file; a missing key in an existing file reads 0.
    if (QFile::exists(totalsPath)) {
        s.fromTotalsFile = Totals{DailyTotals::read(totalsPath, DailyTotals::Kind::Cash),
                                  DailyTotals::read(totalsPath, DailyTotals::Kind::Card),
                                  DailyTotals::read(totalsPath, DailyTotals::Kind::Return)};
    }
    return s;
}

QList<DaySummary::PaymentRow> DaySummary::paymentRows() const
{
    const Totals none;
    // With no totals file, the file column and difference of each row keep PaymentRow's defaults.
    const Totals& file = fromTotalsFile ? *fromTotalsFile : none;
    struct Source {
        const char* name;
        double blocks, registers, file;
        // Set for the sales total and return rows only, the rows paymentNote() says a difference
        // is shown in red for.
        bool telling;
    };
    const Source sources[] = {
        {"Nakit", fromBlocks.cash, fromRegisters.cash, file.cash, false},
        {"Kredi Kartı", fromBlocks.card, fromRegisters.card, file.card, false},
        {"Satış Toplamı", fromBlocks.cash + fromBlocks.card, fromRegisters.cash + fromRegisters.card,
         file.cash + file.card, true},
        {"İade", fromBlocks.returns, fromRegisters.returns, file.returns, true},
    };
    QList<PaymentRow> rows;
    for (const Source& source : sources) {
        PaymentRow row;
        row.name = QString::fromUtf8(source.name);
        row.blocks = source.blocks;
        row.registers = source.registers;
        row.telling = source.telling;
        if (fromTotalsFile) {
            row.file = source.file;
            // Whole kuruş: blocks 150,00, registers 50,00 and file 100,00 give a difference of 0.
            row.difference = kurus(source.blocks) - kurus(source.registers) - kurus(source.file);
        }
        rows.append(row);
    }
    return rows;
}

QString DaySummary::paymentNote()
{
    // The text names the same sum paymentRows() computes, and why the cash and card rows may
    // differ without an error.
    return QStringLiteral("Fark = Hareket − Yazarkasa − Günlük tutar. Yazarkasadan ödenen satışlar günlük tutar "
                          "dosyasına girmez; yazarkasanın kendi kaydından (OKC dosyası) sayılır. Nakit ve kart "
                          "satırlarındaki fark hata sayılmaz: F3 ile kartla kaydedilip kart payı F9 ile girilmeyen "
                          "satışın bloğunda kart 0,00 yazar (05-KRD-0,00), ayrımı dosyalar söyleyemez. Kırmızı fark "
                          "yalnız satış toplamında ve iadede gösterilir.");
}
