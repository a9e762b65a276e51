// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_sale.h"

#include <QString>

#include <optional>

// okcbekleyen.json in the program folder: the sale that was sent to the
// register and is not yet paid or cancelled there. Written before the sale
// goes out and removed once the register reported it paid or it was
// cancelled, so a crash or a power cut in between leaves the till's side of
// that receipt to be put back on the window at the next start.
class SentReceiptJournal {
public:
    explicit SentReceiptJournal(QString path) : m_path(std::move(path)) {}

    // Replaces the journal whole (through DurableFile).
    bool write(const RegisterSale& sale, bool asReturn, QString* error = nullptr) const;
    void remove() const;

    struct Entry {
        RegisterSale sale;
        bool asReturn = false;
    };
    // The journalled sale; none when there is no journal or it cannot be read.
    std::optional<Entry> read() const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
