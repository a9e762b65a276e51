// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/checkout.h"

#include "config/folder_check.h"
#include "printing/printer_service.h"
#include "records/pos_export.h"
#include "shell/clock.h"
#include "shell/durable_file.h"
#include "shell/inifile.h"
#include "shell/numbers.h"
#include "shell/textcodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kNoteSection = QStringLiteral("kayit");

// The numbers as they stood before a save stored the next ones, so that a
// save that fails before its block can put them back.
struct StoredNumbers {
    QString receipt, receiptDate;
    QString counterKey, counter;
    bool counterStored = false;
};

// The note of a save in progress: which block (file, length before, block
// length) and which total (file, key, new value) belong together.
struct SaveNote {
    QString movementFile;
    qint64 sizeBefore = 0;
    qint64 blockSize = 0;
    QString totalsFile;
    QString totalKey;
    bool totalsExisted = false;
    QString oldTotal, newTotal;
    QString takingsFile;         // OKC<ddMMyy>.<register>, when the register took the sale
    qint64 takingsSizeBefore = 0;
    QString takingsLine;         // without its CR LF
};

QByteArray takingsBytes(const SaveNote& note)
{
    return TextCodec::toCp1254(note.takingsLine + QStringLiteral("\r\n"));
}


bool writeNote(const QString& path, const SaveNote& note, QString* error, DurableFile::FolderSync folderSync)
{
    const QString text = u'[' + kNoteSection + QStringLiteral("]\r\n")
        + QStringLiteral("hareket=") + note.movementFile + QStringLiteral("\r\n")
        + QStringLiteral("boy=") + QString::number(note.sizeBefore) + QStringLiteral("\r\n")
        + QStringLiteral("blok=") + QString::number(note.blockSize) + QStringLiteral("\r\n")
        + QStringLiteral("toplam=") + note.totalsFile + QStringLiteral("\r\n")
        + QStringLiteral("tur=") + note.totalKey + QStringLiteral("\r\n")
        + QStringLiteral("vardi=") + (note.totalsExisted ? u'1' : u'0') + QStringLiteral("\r\n")
        + QStringLiteral("eski=") + note.oldTotal + QStringLiteral("\r\n")
        + QStringLiteral("yeni=") + note.newTotal + QStringLiteral("\r\n")
        + QStringLiteral("okc=") + note.takingsFile + QStringLiteral("\r\n")
        + QStringLiteral("okcboy=") + QString::number(note.takingsSizeBefore) + QStringLiteral("\r\n")
        + QStringLiteral("okcsatir=") + note.takingsLine + QStringLiteral("\r\n");
    return DurableFile::replace(path, TextCodec::toCp1254(text), error, folderSync);
}

std::optional<SaveNote> readNote(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    const QHash<QString, QString> keys = Ini::readSection(kNoteSection, path);
    auto key = [&keys](const char* name) { return keys.value(QString::fromLatin1(name)); };
    SaveNote note;
    note.movementFile = key("hareket");
    note.sizeBefore = key("boy").toLongLong();
    note.blockSize = key("blok").toLongLong();
    note.totalsFile = key("toplam");
    note.totalKey = key("tur");
    note.totalsExisted = key("vardi") == QLatin1String("1");
    note.oldTotal = key("eski");
    note.newTotal = key("yeni");
    note.takingsFile = key("okc");
    note.takingsSizeBefore = key("okcboy").toLongLong();
    note.takingsLine = key("okcsatir");
    return note;
}

std::optional<DailyTotals::Kind> kindOfKey(const QString& key)
{
    for (DailyTotals::Kind kind : {DailyTotals::Kind::Cash, DailyTotals::Kind::Card, DailyTotals::Kind::Return}) {
        if (DailyTotals::key(kind) == key)
            return kind;
    }
    return std::nullopt;
}

// Cuts a block that was not written whole; the file goes when it held nothing before.
bool cutBack(const QString& path, qint64 size)
{
    if (size == 0)
        return QFile::remove(path);
    QFile file(path);
    return file.resize(size);
}

// The takings line stands once after the block: a part of one is cut off
// and the line written again.
bool settleTakings(const SaveNote& note, const QString& haraket, bool blockStands, QString* error)
{
    if (note.takingsFile.isEmpty())
        return true;
    const QString path = haraket + u'/' + note.takingsFile;
    const QByteArray line = takingsBytes(note);
    const qint64 size = QFileInfo(path).size();
    if (blockStands && size == note.takingsSizeBefore + line.size())
        return true;
    if (size > note.takingsSizeBefore && !cutBack(path, note.takingsSizeBefore)) {
        if (error)
            *error = QStringLiteral("Yarım kalan yazarkasa tahsilatı temizlenemedi: ") + path;
        return false;
    }
    if (!blockStands)
        return true;
    QString why;
    if (!DurableFile::append(path, line, &why)) {
        if (error)
            *error = QStringLiteral("Yazarkasa tahsilatı kaydedilemedi: ") + why;
        return false;
    }
    return true;
}

// Keeps the noted total (the block stands) or puts the old one back and
// cuts off any part of the block, then removes the note.
bool settleSaveNote(const SaveNote& note, const QString& haraket, const QString& notePath, bool blockStands,
                    QString* error)
{
    const QString movement = haraket + u'/' + note.movementFile;
    const qint64 size = QFileInfo(movement).size();
    if (!blockStands && size > note.sizeBefore && !cutBack(movement, note.sizeBefore)) {
        if (error)
            *error = QStringLiteral("Yarım kalan satış kaydı temizlenemedi: ") + movement;
        return false;
    }
    const QString totals = haraket + u'/' + note.totalsFile;
    const std::optional<DailyTotals::Kind> kind = kindOfKey(note.totalKey);
    if (kind && !note.totalsFile.isEmpty()) {
        bool ok = true;
        // A total that already holds the noted value (the save wrote it just
        // now) is not written a second time.
        if (blockStands && DailyTotals::readText(totals, *kind) != note.newTotal)
            ok = DailyTotals::writeText(totals, *kind, note.newTotal);
        else if (!blockStands && (!note.totalsExisted || DailyTotals::readText(totals, *kind) != note.oldTotal))
            ok = DailyTotals::restore(totals, *kind, {note.totalsExisted, note.oldTotal});
        if (!ok) {
            if (error)
                *error = QStringLiteral("Günlük toplam kaydedilemedi...\nKlasör bulunamadı veya yazılamıyor: ") + haraket;
            return false;
        }
    }
    if (!settleTakings(note, haraket, blockStands, error))
        return false;
    // The note goes without a sync of its own: a note that comes back after
    // a power cut is settled again the same way.
    if (!QFile::remove(notePath) && QFileInfo::exists(notePath)) {
        if (error)
            *error = QStringLiteral("Kayıt notu silinemedi: ") + notePath;
        return false;
    }
    return true;
}

} // namespace

Checkout::Checkout(ProgramFolder folder, QString registerName)
    : m_folder(std::move(folder)), m_store(m_folder), m_registerName(std::move(registerName))
{
}

QString Checkout::notePath() const
{
    return m_folder.file(QStringLiteral("kayit.tkm"));
}

bool Checkout::settleNote(bool blockStands, QString* error) const
{
    const std::optional<SaveNote> note = readNote(notePath());
    return !note || settleSaveNote(*note, m_folder.haraketDir(), notePath(), blockStands, error);
}

bool Checkout::repairInterruptedSave(QString* error) const
{
    const std::optional<SaveNote> note = readNote(notePath());
    if (!note)
        return true;
    // A whole block keeps its total; anything less is taken back with it.
    const qint64 size = QFileInfo(m_folder.haraketDir() + u'/' + note->movementFile).size();
    const bool whole = !note->movementFile.isEmpty() && note->blockSize > 0
        && size == note->sizeBefore + note->blockSize;
    return settleNote(whole, error);
}

bool Checkout::settleAfterStart(QString* error) const
{
    for (const QString& dir : {m_folder.dir(), m_folder.haraketDir(), m_folder.posfisDir()})
        DurableFile::removeLeftovers(dir);
    return repairInterruptedSave(error);
}

bool Checkout::storeNumbers(const Request& request, QString* nextReceipt, QString* error) const
{
    // Stored before the block: a crash afterwards leaves a gap in the
    // numbers, never a number used twice. Both numbers go in one write; the
    // folder is synced by the caller together with the note beside it.
    QList<Ini::KeyValue> numbers = Numbering::receiptKeys(request.sale.fisno, Clock::today(), nextReceipt);
    if (request.invoice)
        numbers.append(request.invoice->counterEntry(m_store, request.sale.customer.tag));
    QString reason;
    if (!Ini::writeKeys(numbers, m_folder.paramTkm(), &reason, DurableFile::FolderSync::ByCaller)) {
        // The system's reason (a full disk, no permission) goes with it.
        if (error)
            *error = (request.invoice ? QStringLiteral("Fiş ve fatura numarası kaydedilemedi (param.tkm yazılamıyor: ")
                                      : QStringLiteral("Fiş numarası kaydedilemedi (param.tkm yazılamıyor: "))
                + reason + u')';
        return false;
    }
    return true;
}

Checkout::Result Checkout::record(const Request& request) const
{
    Result result;
    // Every file of the sale carries the register's name: without one,
    // nothing is written at all (no stub param.tkm, no nameless file).
    if (m_registerName.trimmed().isEmpty() || !FolderCheck::isUsableRegisterName(m_registerName)) {
        QString problem = FolderCheck::registerProblem(m_folder);
        if (problem.isEmpty())
            problem = QStringLiteral("kasa adı okunamadı");
        result.error = FolderCheck::saveRefusal(problem);
        return result;
    }
    // Refused before any number or total is stored: the sale stays as it is.
    if (!MovementFile::fitsFields(request.sale, &result.error))
        return result;
    if (!repairInterruptedSave(&result.error))
        return result;

    StoredNumbers before;
    const QHash<QString, QString> params = Ini::readSection(QStringLiteral("param"), m_folder.paramTkm());
    before.receipt = params.value(QStringLiteral("fisnolari"));
    before.receiptDate = params.value(QStringLiteral("fisnolaritarih"));
    if (request.invoice) {
        before.counterKey = Numbering::counterKey(request.sale.customer.tag);
        before.counter = Ini::readKey(QStringLiteral("sablon"), before.counterKey, m_folder.paramTkm());
    }
    auto putNumbersBack = [this, &before, &request] {
        QList<Ini::KeyValue> numbers = {{QStringLiteral("param"), QStringLiteral("fisnolaritarih"), before.receiptDate},
                                        {QStringLiteral("param"), QStringLiteral("fisnolari"), before.receipt}};
        if (request.invoice)
            numbers.append({QStringLiteral("sablon"), before.counterKey, before.counter});
        Ini::writeKeys(numbers, m_folder.paramTkm());
    };

    if (!storeNumbers(request, &result.nextReceiptNumber, &result.error)) {
        putNumbersBack();
        return result;
    }

    const QString haraket = m_folder.haraketDir();
    const QString movementName = MovementFile::fileName(request.sale.when.date(), m_registerName);
    const QString movementPath = haraket + u'/' + movementName;
    const QByteArray block = MovementFile::onFreshLine(
        movementPath, request.asReturn ? MovementFile::returnBlock(request.sale) : MovementFile::saleBlock(request.sale));

    // Settles the note of this save from memory (the one on the disk is
    // only for a save that a crash interrupts).
    std::optional<SaveNote> saveNote;
    auto settle = [&](bool blockStands) {
        if (saveNote)
            settleSaveNote(*saveNote, haraket, notePath(), blockStands, nullptr);
    };
    if (request.dailyTotal || request.takings) {
        // The note first, then the total, then the block and the takings
        // line: whatever stops the save, the note tells which to keep.
        const QString totalsPath = DailyTotals::path(haraket, Clock::today());
        SaveNote& note = saveNote.emplace();
        note.movementFile = movementName;
        note.sizeBefore = QFileInfo(movementPath).size();
        note.blockSize = block.size();
        if (request.dailyTotal) {
            note.totalsFile = DailyTotals::fileName(Clock::today());
            note.totalKey = DailyTotals::key(*request.dailyTotal);
            note.totalsExisted = QFileInfo::exists(totalsPath);
            note.oldTotal = DailyTotals::readText(totalsPath, *request.dailyTotal);
            // The stored total is text; it is added to in whole kuruş.
            const Money old = Money::parse(note.oldTotal).value_or(Money());
            note.newTotal = Num::plain((old + request.amount).toDouble());
        }
        if (request.takings) {
            note.takingsFile = RegisterTakings::fileName(Clock::today(), m_registerName);
            note.takingsSizeBefore = QFileInfo(haraket + u'/' + note.takingsFile).size();
            note.takingsLine = TextCodec::fromCp1254(RegisterTakings::line(*request.takings)).chopped(2);
        }
        QString noteError;
        // The numbers and the note must stand before the total and the
        // block change: one sync of the program folder puts both names down.
        if (!writeNote(notePath(), note, &noteError, DurableFile::FolderSync::ByCaller)
            || !DurableFile::syncFolder(m_folder.dir(), &noteError)) {
            saveNote.reset();
            QFile::remove(notePath());
            putNumbersBack();
            result.error = QStringLiteral("Kayıt başlatılamadı: ") + noteError;
            return result;
        }
        // The total's new name is put down with the block's folder below;
        // until then the note answers for it.
        QString totalError;
        if (request.dailyTotal && !DailyTotals::writeText(totalsPath, *request.dailyTotal, note.newTotal, &totalError,
                                    DurableFile::FolderSync::ByCaller)) {
            settle(false);
            putNumbersBack();
            result.error = QStringLiteral("Günlük toplam kaydedilemedi...\nKlasör bulunamadı veya yazılamıyor: ") + haraket
                + QStringLiteral("\n") + totalError + QStringLiteral("\nSatış ekranda duruyor, tekrar kaydedebilirsiniz...");
            return result;
        }
    }

    QString blockError;
    if (!saveNote && !DurableFile::syncFolder(m_folder.dir(), &blockError)) {
        putNumbersBack();
        result.error = QStringLiteral("Kayıt başlatılamadı: ") + blockError;
        return result;
    }
    // One sync of the movement folder puts down the block's file (when it is
    // new) and the day's total together, before the note goes.
    const qint64 sizeBefore = QFileInfo(movementPath).size();
    bool blockStands = DurableFile::append(movementPath, block, &blockError, DurableFile::FolderSync::ByCaller);
    if (blockStands && !DurableFile::syncFolder(haraket, &blockError)) {
        blockStands = false;
        if (!saveNote) // with a note, settling it cuts the block off
            cutBack(movementPath, sizeBefore);
    }
    if (!blockStands) {
        // Nothing was written; the sale stays on the screen to be saved again.
        settle(false);
        putNumbersBack();
        result.error = (request.asReturn ? QStringLiteral("İade kaydedilemedi: ") : QStringLiteral("Satış kaydedilemedi: "))
            + blockError + QStringLiteral("\nSatış ekranda duruyor, tekrar kaydedebilirsiniz...");
        return result;
    }
    result.recorded = true;
    // The block and its total stand; the takings line follows. A note left
    // behind (a takings line that could not be written) is settled the same
    // way at the next start or before the next save.
    QString takingsError;
    if (saveNote && !settleSaveNote(*saveNote, haraket, notePath(), true, &takingsError))
        result.warnings.append(takingsError + QStringLiteral("\nKasa yeniden açılınca ya da sonraki satışta tekrar denenecek."));

    if (request.receipt) {
        const QString warning = printReceipt(*request.receipt);
        if (!warning.isEmpty())
            result.warnings.append(warning);
    }

    if (request.posFile) {
        QByteArray bytes;
        QString posError;
        result.posFileWritten = PosExport::build(request.sale.lines, request.posFile->paymentKind,
                                                 request.posFile->cardNumber,
                                                 request.posFile->cardAmount.isEmpty() ? request.sale.card
                                                                                       : request.posFile->cardAmount,
                                                 &bytes, &posError)
            && PosExport::write(m_folder.posfisDir(), m_registerName, bytes, &posError);
        if (!result.posFileWritten) {
            // The file there is the previous sale's: it must never go out as this one's.
            const QString stale = PosExport::discard(m_folder.posfisDir(), m_registerName);
            result.warnings.append(QStringLiteral("Satış kaydedildi, ancak POS fişi yazılamadı: ") + posError
                                   + QStringLiteral("\nBu satışın POS fişi gönderilemez; POS programına elle girin.")
                                   + (stale.isEmpty() ? QString() : u'\n' + stale));
        }
    }
    return result;
}

QString Checkout::printReceipt(const ReceiptJob& job)
{
    PrinterService* printers = job.printers;
    // The configured printer, by its exact device name.
    if (!isPrinterAvailable(printers, job.printerName))
        return QStringLiteral("Yazıcı Bulunamadı.Ayarlardan Yazıcı Kontrolu Yapıp Tekrar Deneyiniz...");
    std::unique_ptr<ReceiptCanvas> canvas = printers->open(job.printerName, QStringLiteral("Fiş ") + job.data.fisno);
    if (canvas)
        ::printReceipt(*canvas, job.layout, job.data);
    return QString();
}
