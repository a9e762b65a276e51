// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "sales/sale_model.h"

#include <QList>
#include <QString>
#include <QStringList>

// okcsonfis.tkm: the last sale sent to the register (section "fis"), kept so
// that it can be sent again. Satir<n> holds the sale-line message of list row
// n (1-based; rows without a name have no key).
class LastRegisterReceipt {
public:
    explicit LastRegisterReceipt(QString path) : m_path(std::move(path)) {}

    // Replaces the file as a whole: the keys are written into a file beside
    // it that is then renamed over it, so a failed write leaves no half file.
    bool write(const QList<SaleLine>& lines, const QString& caption, const QString& grandTotal,
               QString* error = nullptr) const;
    bool writePaymentKind(const QString& kind, QString* error = nullptr) const;
    void remove() const;
    bool exists() const;

    QString paymentKind() const;
    QString total() const;
    QString caption() const;
    // The Satir values present, in row order (1 to 1000).
    QStringList lineMessages() const;

    const QString& path() const { return m_path; }

private:
    QString m_path;
};
