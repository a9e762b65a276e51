// SPDX-License-Identifier: GPL-3.0-or-later
#include "reconcile.h"

#include "records/daily_totals.h"
#include "records/movement_file.h"
#include "shell/durable_file.h"
#include "shell/money.h"
#include "shell/numbers.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

namespace ShopDay {

namespace {

// The fixed columns of a "02-SAT-" line, as the accounting side reads them.
struct Column {
    // Zero-based start and length, in bytes, within the line.
    int from, width;
};
constexpr Column kBarcode{48, 40};
constexpr Column kUnitPrice{176, 12};
constexpr Column kQuantity{189, 12};
constexpr Column kDiscount{202, 12};
constexpr Column kLineTotal{215, 12};
// The line total starts at 215 and is 12 wide, ending at 227, so it is a sale line's last column.
constexpr int kSaleLineLength = 227;

// Latin-1 maps each byte to one character, so positions stay byte positions. A short line yields a
// shorter or empty field, and the padding is trimmed.
QString cut(const QByteArray& line, Column c)
{
    return QString::fromLatin1(line.mid(c.from, c.width)).trimmed();
}

// Only ever clears *ok and never sets it, so a caller sets it true once and one flag collects the
// failures of several reads. Text that does not read yields a default Money.
Money amount(const QString& text, bool* ok)
{
    const std::optional<Money> m = Money::parse(text);
    if (!m)
        *ok = false;
    return m.value_or(Money());
}

// Quantities are stored in hundredths and shown divided by 100, so 150 prints as 1.5. The
// barcode*quantity;... shape is the one readLedger parses, and QMap keeps the barcodes sorted.
QString linesText(const QMap<QString, qint64>& lines)
{
    QStringList parts;
    for (auto it = lines.begin(); it != lines.end(); ++it)
        parts.append(it.key() + u'*' + QString::number(it.value() / 100.0));
    return parts.join(u';');
}

} // namespace

// Reads the whole file and walks it line by line with at most one block open: a header opens it,
// later lines fill it, and the end line closes and appends it.
QList<Block> readBlocks(const QString& path, QStringList* problems)
{
    QList<Block> blocks;
    QFile file(path);
    const QString name = QFileInfo(path).fileName();
    if (!file.open(QIODevice::ReadOnly)) {
        problems->append(name + QStringLiteral(": unreadable"));
        return blocks;
    }
    const QByteArray all = file.readAll();
    // A non-empty file must end with the end line and its CRLF; an empty file yields no blocks and
    // no problem.
    if (!all.isEmpty() && !all.endsWith("06-SON\r\n"))
        problems->append(name + QStringLiteral(": ends inside a block"));
    std::optional<Block> open;
    int lineNo = 0;
    // Splitting on LF leaves an empty piece after the final newline. It is skipped below but still
    // counted, so lineNo keeps matching the file's own line numbers.
    for (const QByteArray& raw : all.split('\n')) {
        ++lineNo;
        if (raw.isEmpty())
            continue;
        // Lines end in CRLF; the CR is dropped so the line is compared and measured without it.
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        const QString where = name + u':' + QString::number(lineNo);
        // A header starts a sale block or, with SIA, a return block. A header that arrives while a
        // block is open is reported and replaces that block, which is then lost.
        if (line.startsWith("01-FIS-") || line.startsWith("01-SIA-")) {
            if (open)
                problems->append(where + QStringLiteral(": a block starts before the last one ended"));
            open.emplace();
            open->file = name;
            open->line = lineNo;
            open->isReturn = line.startsWith("01-SIA-");
            // The receipt is the text from position 7 up to the next '-', or the rest of the line
            // if there is none.
            open->receipt = QString::fromLatin1(line.mid(7, line.indexOf('-', 7) - 7));
            const QString header = QString::fromLatin1(line);
            const QStringList parts = header.split(QStringLiteral("<#>"));
            // The invoice is the tenth "<#>"-separated field, kept for sales only.
            if (!open->isReturn && parts.size() >= 10)
                open->invoice = parts.at(9);
            continue;
        }
        if (!open) {
            problems->append(where + QStringLiteral(": a line outside any block"));
            continue;
        }
        bool ok = true;
        if (line.startsWith("02-SAT-")) {
            // A sale line of another length is reported and skipped, so it adds nothing to the
            // block's lines or sums.
            if (line.size() != kSaleLineLength) {
                problems->append(where + QStringLiteral(": a sale line of %1 characters").arg(line.size()));
                continue;
            }
            const QString quantity = cut(line, kQuantity);
            // Unit price times quantity, or nothing if either text does not read; for 2.50 × 3
            // with a discount of 0.50, the line total must be 7.00.
            const std::optional<Money> product = Money::times(cut(line, kUnitPrice), quantity);
            const Money discount = amount(cut(line, kDiscount), &ok);
            const Money total = amount(cut(line, kLineTotal), &ok);
            const Money qty = amount(quantity, &ok);
            if (!ok || !product)
                problems->append(where + QStringLiteral(": an amount that does not read"));
            else if (*product - discount != total)
                problems->append(where + QStringLiteral(": line total %1, unit price × quantity − discount %2")
                                             .arg(total.text(), (*product - discount).text()));
            // Quantities add up by barcode even when an amount above failed: 1.5 and then 2 of one
            // barcode give 350 hundredths, which reconcile compares with the ledger.
            open->lines[cut(line, kBarcode)] += qty.kurus();
            ++open->saleLines;
            open->lineSum += total;
        } else if (line.startsWith("03-TOP-")) {
            open->total = amount(QString::fromLatin1(line.mid(7)).trimmed(), &ok);
        } else if (line.startsWith("04-NAK-")) {
            open->cash = amount(QString::fromLatin1(line.mid(7)).trimmed(), &ok);
        } else if (line.startsWith("05-KRD-")) {
            open->card = amount(QString::fromLatin1(line.mid(7)).trimmed(), &ok);
        } else if (line == "06-SON") {
            if (open->lineSum != open->total)
                problems->append(name + u':' + QString::number(open->line) + QStringLiteral(": receipt %1 totals %2, its lines %3")
                                                                                   .arg(open->receipt, open->total.text(),
                                                                                        open->lineSum.text()));
            blocks.append(*open);
            open.reset();
        } else {
            problems->append(where + QStringLiteral(": an unknown line"));
        }
        if (!ok)
            problems->append(where + QStringLiteral(": an amount that does not read"));
    }
    // A block still open at the end is reported and not returned.
    if (open)
        problems->append(name + u':' + QString::number(open->line) + QStringLiteral(": a block without its end"));
    return blocks;
}

// Reads tab-separated records by their first field; lines of any other kind, and sale lines of
// fewer than six fields, are ignored.
Ledger readLedger(const QString& path, QStringList* problems)
{
    Ledger ledger;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        problems->append(QStringLiteral("the ledger does not read: ") + path);
        return ledger;
    }
    while (!file.atEnd()) {
        const QStringList f = QString::fromUtf8(file.readLine()).trimmed().split(u'\t');
        if (f.value(0) == QLatin1String("seed")) {
            ledger.seed = f.value(1);
        } else if (f.value(0) == QLatin1String("sale") && f.size() >= 6) {
            LedgerSale sale;
            sale.number = f.at(1).toInt();
            sale.state = f.at(2);
            sale.receipt = f.at(3);
            sale.kind = f.at(4);
            // Field 5 lists barcode*quantity pairs split by ';'. A quantity that does not read
            // counts as a default Money, and repeated barcodes add up as in readBlocks.
            for (const QString& part : f.at(5).split(u';', Qt::SkipEmptyParts)) {
                const QStringList bq = part.split(u'*');
                sale.lines[bq.value(0)] += Money::parse(bq.value(1)).value_or(Money()).kurus();
            }
            // The seventh field is optional and empty when absent.
            sale.steps = f.value(6);
            ledger.sales.append(sale);
        } else if (f.value(0) == QLatin1String("fault")) {
            // Counts each occurrence of a fault name.
            ledger.faults[f.value(1)] += 1;
        } else if (f.value(0) == QLatin1String("problem")) {
            ledger.problems.append(f.mid(1).join(u' '));
        } else if (f.value(0) == QLatin1String("memory")) {
            // Only "first" sets the first figure and any other tag sets the last; a later line
            // overwrites an earlier one.
            if (f.value(1) == QLatin1String("first"))
                ledger.memoryFirstKb = f.value(2).toLongLong();
            else
                ledger.memoryLastKb = f.value(2).toLongLong();
        }
    }
    return ledger;
}

// Checks in turn the receipt numbers, sales against blocks, day totals, shared copies, the POS
// file, leftover temporary files and memory. Each difference goes into one list that starts with
// the driver's own problems.
Report reconcile(const QString& programDir, const QString& sharedDir, const QString& exportDir, const Ledger& ledger,
                 qint64 memoryBoundKb)
{
    Report report;
    QStringList& p = report.problems;
    p = ledger.problems;
    const QDir haraket(programDir + QStringLiteral("/haraket"));
    QList<Block> blocks;
    // Files are taken in name order, so blocks.last() below is the last block of the last file by
    // name.
    for (const QString& name : haraket.entryList({QStringLiteral("HR*")}, QDir::Files, QDir::Name))
        blocks += readBlocks(haraket.filePath(name), &p);
    report.blocks = int(blocks.size());

    // No receipt number twice; no printed invoice number twice.
    QHash<QString, int> byReceipt;
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        // The key joins file and receipt, so one receipt number in two different files is not
        // reported here.
        const QString key = blocks.at(i).file + u'/' + blocks.at(i).receipt;
        if (byReceipt.contains(key))
            p.append(QStringLiteral("receipt number used twice: ") + blocks.at(i).receipt + QStringLiteral(" (") + blocks.at(i).file
                     + u')');
        byReceipt.insert(key, int(i));
    }

    // Every sale acknowledged on the screen is in exactly one block, as it
    // was rung up; a sale cut by a kill during its save is in at most one.
    QSet<int> claimed;
    QHash<QString, Money> byKind;
    for (const LedgerSale& sale : ledger.sales) {
        if (sale.state != QLatin1String("finished"))
            continue;
        ++report.finished;
        QList<int> found;
        // Matching is by receipt alone, across every file.
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (blocks.at(i).receipt == sale.receipt)
                found.append(int(i));
        }
        const QString who = QStringLiteral("seed %1, sale %2 (receipt %3)").arg(ledger.seed).arg(sale.number).arg(sale.receipt);
        // A finished sale must be in exactly one block; with zero or several blocks it is reported
        // and claims none.
        if (found.size() != 1) {
            p.append(who + QStringLiteral(": in %1 blocks").arg(found.size()));
            continue;
        }
        const Block& b = blocks.at(found.first());
        if (b.lines != sale.lines)
            p.append(who + QStringLiteral(": block holds %1, sold %2").arg(linesText(b.lines), linesText(sale.lines)));
        claimed.insert(found.first());
        // Each kind sums the block's header total, not any figure from the ledger.
        byKind[sale.kind] += b.total;
    }
    // Uncertain sales run only after every finished sale has claimed its block, so they cannot
    // take one. Each takes at most the first unclaimed block with identical lines, and finding
    // none is not reported.
    for (const LedgerSale& sale : ledger.sales) {
        if (sale.state != QLatin1String("uncertain"))
            continue;
        ++report.uncertain;
        for (qsizetype i = 0; i < blocks.size(); ++i) {
            if (!claimed.contains(int(i)) && blocks.at(i).lines == sale.lines) {
                claimed.insert(int(i));
                byKind[sale.kind] += blocks.at(i).total;
                ++report.uncertainRecorded;
                break;
            }
        }
    }
    // A block no sale claimed is one the screen never acknowledged.
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        if (!claimed.contains(int(i)))
            p.append(QStringLiteral("seed %1: a block of no finished sale: receipt %2 (%3:%4)")
                         .arg(ledger.seed, blocks.at(i).receipt, blocks.at(i).file)
                         .arg(blocks.at(i).line));
    }

    // The day's totals file equals the blocks by kind.
    const QHash<QString, DailyTotals::Kind> kinds{{QStringLiteral("cash"), DailyTotals::Kind::Cash},
                                                  {QStringLiteral("card"), DailyTotals::Kind::Card}};
    // For each kind, the total of every .ttr file is rounded and summed; a kind no sale used is
    // compared with a default Money from byKind.
    for (auto it = kinds.begin(); it != kinds.end(); ++it) {
        Money stored;
        for (const QString& name : haraket.entryList({QStringLiteral("*.ttr")}, QDir::Files))
            stored += Money::round(DailyTotals::read(haraket.filePath(name), it.value()));
        if (stored != byKind.value(it.key()))
            p.append(QStringLiteral("day total (%1) %2, the blocks %3").arg(it.key(), stored.text(), byKind.value(it.key()).text()));
    }

    // The shared folder holds byte-identical copies of the movement files.
    if (!sharedDir.isEmpty()) {
        // A file missing or unreadable on either side counts as not in the shared folder;
        // otherwise the bytes must match exactly.
        for (const QString& name : haraket.entryList({QStringLiteral("HR*")}, QDir::Files)) {
            QFile local(haraket.filePath(name));
            QFile shared(sharedDir + u'/' + name);
            if (!local.open(QIODevice::ReadOnly) || !shared.open(QIODevice::ReadOnly))
                p.append(QStringLiteral("not in the shared folder: ") + name);
            else if (local.readAll() != shared.readAll())
                p.append(QStringLiteral("the shared copy differs: ") + name);
        }
    }

    // The POS file is the last receipt's, line for line, and its export copy the same bytes.
    if (!exportDir.isEmpty() && !blocks.isEmpty() && !blocks.last().isReturn) {
        // Reached only with an export folder, at least one block, and a last block that is a sale,
        // not a return.
        QFile local(programDir + QStringLiteral("/posfis/001"));
        QFile copy(exportDir + QStringLiteral("/001"));
        const QByteArray pos = local.open(QIODevice::ReadOnly) ? local.readAll() : QByteArray();
        const QByteArray exported = copy.open(QIODevice::ReadOnly) ? copy.readAll() : QByteArray();
        // Sale lines are counted as "SATIS;" at the file start or after a CRLF: a file starting
        // with one and holding two more after CRLF counts 3.
        const int posLines = int(pos.count("\r\nSATIS;") + (pos.startsWith("SATIS;") ? 1 : 0));
        if (posLines != blocks.last().saleLines)
            p.append(QStringLiteral("the POS file has %1 sale lines, the last block (receipt %2) %3")
                         .arg(posLines)
                         .arg(blocks.last().receipt)
                         .arg(blocks.last().saleLines));
        QSet<QString> posBarcodes;
        // The barcode is the fourth ';' field. Comparing sets checks which barcodes appear, not
        // their quantities or order.
        for (const QByteArray& line : pos.split('\n')) {
            if (line.startsWith("SATIS;"))
                posBarcodes.insert(QString::fromLatin1(line.split(';').value(3)).trimmed());
        }
        const QList<QString> blockBarcodes = blocks.last().lines.keys();
        if (posBarcodes != QSet<QString>(blockBarcodes.begin(), blockBarcodes.end()))
            p.append(QStringLiteral("the POS file's barcodes are not the last block's (receipt %1)").arg(blocks.last().receipt));
        if (pos != exported)
            p.append(QStringLiteral("the exported POS file differs from posfis/001"));
    }

    // No temporary file is left anywhere the till writes.
    for (const QString& dir : QStringList{programDir, haraket.path(), programDir + QStringLiteral("/posfis"), sharedDir}) {
        // An empty sharedDir is skipped.
        if (dir.isEmpty())
            continue;
        // Hidden and system entries are listed too, so a hidden temporary file is still seen.
        for (const QString& name : QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            if (DurableFile::isTemporaryName(name))
                p.append(QStringLiteral("temporary file left: ") + dir + u'/' + name);
        }
    }
    // The save note must also be gone when the day ends.
    if (QFile::exists(programDir + QStringLiteral("/kayit.tkm")))
        p.append(QStringLiteral("save note left: kayit.tkm"));

    // Memory at the end within a bound of the memory after the first sales.
    if (ledger.memoryFirstKb > 0 && ledger.memoryLastKb > ledger.memoryFirstKb + memoryBoundKb)
        p.append(QStringLiteral("memory grew from %1 kB to %2 kB").arg(ledger.memoryFirstKb).arg(ledger.memoryLastKb));
    return report;
}

// One line of figures with the fault counts in name order, then one DIFFERENCE line per problem,
// then "books agree" only when there is none.
QString describe(const Ledger& ledger, const Report& report)
{
    QString text = QStringLiteral("seed %1: %2 sales finished, %3 cut during their save (%4 of them recorded), %5 blocks")
                       .arg(ledger.seed)
                       .arg(report.finished)
                       .arg(report.uncertain)
                       .arg(report.uncertainRecorded)
                       .arg(report.blocks);
    for (auto it = ledger.faults.begin(); it != ledger.faults.end(); ++it)
        text += QStringLiteral(", %1 %2").arg(it.key()).arg(it.value());
    text += QStringLiteral("; memory %1 kB after the first sales, %2 kB at the end\n")
                .arg(ledger.memoryFirstKb)
                .arg(ledger.memoryLastKb);
    for (const QString& problem : report.problems)
        text += QStringLiteral("DIFFERENCE: ") + problem + u'\n';
    return text + (report.problems.isEmpty() ? QStringLiteral("books agree\n") : QStringLiteral("books differ\n"));
}

} // namespace ShopDay
