// SPDX-License-Identifier: GPL-3.0-or-later
#include "records/numbering.h"

#include "shell/clock.h"
#include "shell/numbers.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace Numbering {

namespace {

// The [sablon] keys of a series: the number's prefix and its last number. kKeys is indexed by the
// Series value, so its order must match Plain, EInvoice, EArchive.
struct SeriesKeys {
    const char* prefix;
    const char* number;
};
const SeriesKeys kKeys[] = {{"fattur", "fatno"}, {"efattur", "efatno"}, {"eartur", "earno"}};
const QString kSablon = QStringLiteral("sablon");
const QString kParam = QStringLiteral("param");

} // namespace

QList<Ini::KeyValue> receiptKeys(const QString& shown, const QDate& today, QString* next)
{
    // Computed in 64 bits, so the +1 does not overflow. A shown "0041" gives 42, and `next` gets
    // 42 as Num::pad makes it at width 4.
    const qint64 number = qint64(Num::parseInt(shown).value_or(0)) + 1;
    if (next)
        *next = Num::pad(number, 4);
    return {{kParam, QStringLiteral("fisnolaritarih"), Clock::shortDate(today)},
            {kParam, QStringLiteral("fisnolari"), QString::number(number)}};
}

bool advanceReceipt(const SettingsStore& store, const QString& shown, const QDate& today, QString* next,
                    QString* error)
{
    QString number;
    QString reason;
    // `next` is set only after param.tkm is written, so on failure the caller keeps the number it
    // shows.
    if (!Ini::writeKeys(receiptKeys(shown, today, &number), store.folder().paramTkm(), &reason)) {
        if (error)
            *error = QStringLiteral("Fiş numarası kaydedilemedi (param.tkm yazılamıyor: ") + reason + u')';
        return false;
    }
    if (next)
        *next = number;
    return true;
}

Series seriesOf(const QString& kind)
{
    // Exact text only: " 1" or "01" fall to the plain series.
    if (kind == QLatin1String("1"))
        return Series::EInvoice;
    if (kind == QLatin1String("2"))
        return Series::EArchive;
    return Series::Plain;
}

QString counterKey(const QString& customerKind)
{
    // "2" gives "earno", and anything other than "1" or "2" gives "fatno".
    return QString::fromLatin1(kKeys[static_cast<size_t>(seriesOf(customerKind))].number);
}

InvoiceCounters::Shown InvoiceCounters::show(const SettingsStore& store, const QString& kind)
{
    const Series s = seriesOf(kind);
    const SeriesKeys& keys = kKeys[static_cast<size_t>(s)];
    const QString path = store.folder().paramTkm();
    const QString last = Ini::readKey(kSablon, QString::fromLatin1(keys.number), path);
    bool ok = false;
    // Leading and trailing spaces are trimmed. An empty or non-numeric value is refused and the
    // counter stays as it was.
    const qlonglong value = last.trimmed().toLongLong(&ok);
    if (!ok)
        return {QString(), QStringLiteral("Tür uyuşmazlığı")};
    // The next number must fit an int, since the counter is held as one.
    if (value + 1 > std::numeric_limits<int>::max() || value + 1 < std::numeric_limits<int>::min())
        return {QString(), QStringLiteral("Taşma")};
    m_counters[static_cast<size_t>(s)] = static_cast<int>(value + 1);
    const QString prefix = Ini::readKey(kSablon, QString::fromLatin1(keys.prefix), path);
    // Nothing is written here. With efatno at 41 the text is the efattur prefix + Num::pad(42, 9).
    return {prefix + Num::pad(value + 1, 9), QString()};
}

namespace {

std::optional<qlonglong> storedCounter(const SettingsStore& store, Series s)
{
    bool ok = false;
    const qlonglong value = Ini::readKey(kSablon, QString::fromLatin1(kKeys[static_cast<size_t>(s)].number),
                                         store.folder().paramTkm())
                                .trimmed()
                                .toLongLong(&ok);
    // Empty when the key is missing or not a number.
    return ok ? std::optional<qlonglong>(value) : std::nullopt;
}

} // namespace

Ini::KeyValue InvoiceCounters::counterEntry(const SettingsStore& store, const QString& kind) const
{
    const Series s = seriesOf(kind);
    qlonglong counter = m_counters[static_cast<size_t>(s)];
    if (const std::optional<qlonglong> stored = storedCounter(store, s))
        counter = std::max(counter, *stored);
    return {kSablon, QString::fromLatin1(kKeys[static_cast<size_t>(s)].number), QString::number(counter)};
}

bool InvoiceCounters::store(const SettingsStore& store, const QString& kind) const
{
    return Ini::writeKeys({counterEntry(store, kind)}, store.folder().paramTkm());
}

bool InvoiceCounters::isUsed(const SettingsStore& store, const QString& kind) const
{
    const Series s = seriesOf(kind);
    const std::optional<qlonglong> stored = storedCounter(store, s);
    // An unreadable stored number counts as unused. Showing 42, then 42 stored by a print or save,
    // makes it used.
    return stored && m_counters[static_cast<size_t>(s)] <= *stored;
}

} // namespace Numbering
