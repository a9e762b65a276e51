// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_sale.h"
#include "shell/money.h"

#include <QString>

#include <optional>

// okcbekleyen.json in the program folder: the write-ahead record of the
// receipt on the register. Written before the sale goes out, again before
// each payment goes out and once the register reported it paid (with what
// is to be recorded), and removed only once that record stands or the
// receipt was cancelled. A crash or a power cut at any moment leaves the
// till's side of the receipt to be taken up at the next start: a paid one
// is recorded, an unpaid one is put back on the window.
class SentReceiptJournal {
public:
    explicit SentReceiptJournal(QString path) : m_path(std::move(path)) {}

    struct Entry {
        RegisterSale sale;
        bool asReturn = false;
        Money sent[4];     // sent for it: "Nakit|", then "Kredi|" through bank 1..3
        std::optional<RegisterRecord> paid; // the register reported it paid
    };

    // Replaces the journal whole (through DurableFile).
    bool write(const Entry& entry, QString* error = nullptr) const;
    bool write(const RegisterSale& sale, bool asReturn, QString* error = nullptr) const
    {
        return write(Entry{sale, asReturn, {}, std::nullopt}, error);
    }
    void remove() const;

    // The journalled receipt; none when there is no journal or it cannot be read.
    std::optional<Entry> read() const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
