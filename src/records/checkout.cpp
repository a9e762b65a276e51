#include "records/checkout.h"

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
};

bool writeNote(const QString& path, const SaveNote& note, QString* error)
{
    const QString text = u'[' + kNoteSection + QStringLiteral("]\r\n")
        + QStringLiteral("hareket=") + note.movementFile + QStringLiteral("\r\n")
        + QStringLiteral("boy=") + QString::number(note.sizeBefore) + QStringLiteral("\r\n")
        + QStringLiteral("blok=") + QString::number(note.blockSize) + QStringLiteral("\r\n")
        + QStringLiteral("toplam=") + note.totalsFile + QStringLiteral("\r\n")
        + QStringLiteral("tur=") + note.totalKey + QStringLiteral("\r\n")
        + QStringLiteral("vardi=") + (note.totalsExisted ? u'1' : u'0') + QStringLiteral("\r\n")
        + QStringLiteral("eski=") + note.oldTotal + QStringLiteral("\r\n")
        + QStringLiteral("yeni=") + note.newTotal + QStringLiteral("\r\n");
    return DurableFile::replace(path, TextCodec::toCp1254(text), error);
}

std::optional<SaveNote> readNote(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    auto key = [&path](const char* name) { return Ini::readKey(kNoteSection, QString::fromLatin1(name), path); };
    SaveNote note;
    note.movementFile = key("hareket");
    note.sizeBefore = key("boy").toLongLong();
    note.blockSize = key("blok").toLongLong();
    note.totalsFile = key("toplam");
    note.totalKey = key("tur");
    note.totalsExisted = key("vardi") == QLatin1String("1");
    note.oldTotal = key("eski");
    note.newTotal = key("yeni");
    return note;
}

std::optional<DailyTotals::Kind> kindOfKey(const QString& key)
{
    for (DailyTotals::Kind kind : {DailyTotals::Kind::Nakit, DailyTotals::Kind::Kredi, DailyTotals::Kind::Iade}) {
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
    if (!note)
        return true;
    const QString haraket = m_folder.haraketDir();
    const QString movement = haraket + u'/' + note->movementFile;
    const qint64 size = QFileInfo(movement).size();
    if (!blockStands && size > note->sizeBefore && !cutBack(movement, note->sizeBefore)) {
        if (error)
            *error = QStringLiteral("Yarım kalan satış kaydı temizlenemedi: ") + movement;
        return false;
    }
    const QString totals = haraket + u'/' + note->totalsFile;
    const std::optional<DailyTotals::Kind> kind = kindOfKey(note->totalKey);
    if (kind && !note->totalsFile.isEmpty()) {
        bool ok = true;
        if (blockStands)
            ok = DailyTotals::writeText(totals, *kind, note->newTotal);
        else if (!note->totalsExisted || DailyTotals::readText(totals, *kind) != note->oldTotal)
            ok = DailyTotals::restore(totals, *kind, {note->totalsExisted, note->oldTotal});
        if (!ok) {
            if (error)
                *error = QStringLiteral("Günlük toplam kaydedilemedi...\nKlasör bulunamadı veya yazılamıyor: ") + haraket;
            return false;
        }
    }
    if (!QFile::remove(notePath()) && QFileInfo::exists(notePath())) {
        if (error)
            *error = QStringLiteral("Kayıt notu silinemedi: ") + notePath();
        return false;
    }
    return true;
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

bool Checkout::storeNumbers(const Request& request, QString* nextReceipt, QString* error) const
{
    // Stored before the block: a crash afterwards leaves a gap in the
    // numbers, never a number used twice.
    if (!Numbering::advanceReceipt(m_store, request.sale.fisno, Clock::today(), nextReceipt, error))
        return false;
    if (request.invoice && !request.invoice->store(m_store, request.sale.customer.tag)) {
        if (error)
            *error = QStringLiteral("Fatura numarası kaydedilemedi (param.tkm yazılamıyor)");
        return false;
    }
    return true;
}

Checkout::Result Checkout::record(const Request& request) const
{
    Result result;
    if (!repairInterruptedSave(&result.error))
        return result;

    StoredNumbers before;
    before.receipt = m_store.param(QStringLiteral("fisnolari"));
    before.receiptDate = m_store.param(QStringLiteral("fisnolaritarih"));
    if (request.invoice) {
        before.counterKey = Numbering::counterKey(request.sale.customer.tag);
        before.counter = Ini::readKey(QStringLiteral("sablon"), before.counterKey, m_folder.paramTkm());
    }
    auto putNumbersBack = [this, &before, &request] {
        m_store.setParam(QStringLiteral("fisnolaritarih"), before.receiptDate);
        m_store.setParam(QStringLiteral("fisnolari"), before.receipt);
        if (request.invoice)
            Ini::writeKey(QStringLiteral("sablon"), before.counterKey, before.counter, m_folder.paramTkm());
    };

    if (!storeNumbers(request, &result.nextReceiptNumber, &result.error)) {
        putNumbersBack();
        return result;
    }

    const QString haraket = m_folder.haraketDir();
    const QString movementName = MovementFile::fileName(request.sale.when.date(), m_registerName);
    const QString movementPath = haraket + u'/' + movementName;
    const QByteArray block = request.asReturn ? MovementFile::returnBlock(request.sale)
                                              : MovementFile::saleBlock(request.sale);

    if (request.dailyTotal) {
        // The note first, then the total, then the block: whatever stops the
        // save, the note tells which of them to keep.
        const QString totalsPath = DailyTotals::path(haraket, Clock::today());
        SaveNote note;
        note.movementFile = movementName;
        note.sizeBefore = QFileInfo(movementPath).size();
        note.blockSize = block.size();
        note.totalsFile = DailyTotals::fileName(Clock::today());
        note.totalKey = DailyTotals::key(*request.dailyTotal);
        note.totalsExisted = QFileInfo::exists(totalsPath);
        note.oldTotal = DailyTotals::readText(totalsPath, *request.dailyTotal);
        note.newTotal = Num::plain(Num::parseOr(note.oldTotal, 0) + request.amount);
        QString noteError;
        if (!writeNote(notePath(), note, &noteError)) {
            putNumbersBack();
            result.error = QStringLiteral("Kayıt başlatılamadı: ") + noteError;
            return result;
        }
        if (!DailyTotals::writeText(totalsPath, *request.dailyTotal, note.newTotal)) {
            settleNote(false, nullptr);
            putNumbersBack();
            result.error = QStringLiteral("Günlük toplam kaydedilemedi...\nKlasör bulunamadı veya yazılamıyor: ") + haraket
                + QStringLiteral("\nSatış ekranda duruyor, tekrar kaydedebilirsiniz...");
            return result;
        }
    }

    QString blockError;
    if (!DurableFile::append(movementPath, block, &blockError)) {
        // Nothing was written; the sale stays on the screen to be saved again.
        settleNote(false, nullptr);
        putNumbersBack();
        result.error = (request.asReturn ? QStringLiteral("İade kaydedilemedi: ") : QStringLiteral("Satış kaydedilemedi: "))
            + blockError + QStringLiteral("\nSatış ekranda duruyor, tekrar kaydedebilirsiniz...");
        return result;
    }
    result.recorded = true;
    // The block and its total stand; a note left behind is settled the same way at the next start.
    settleNote(true, nullptr);

    if (request.receipt) {
        const QString warning = printReceipt(*request.receipt);
        if (!warning.isEmpty())
            result.warnings.append(warning);
    }

    if (request.posFile) {
        QByteArray bytes;
        result.posFileWritten = PosExport::build(request.sale.lines, request.posFile->paymentKind,
                                                 request.posFile->cardNumber, request.sale.krd, &bytes)
            && PosExport::write(m_folder.posfisDir(), m_registerName, bytes);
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
