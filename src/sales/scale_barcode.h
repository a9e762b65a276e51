// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/scale_settings.h"

#include <QString>

#include <optional>

// A barcode printed by an in-store scale: prefix, product code, the weight
// in grams or the price in kuruş, and an EAN-13 check digit.
class ScaleBarcode {
public:
    // The label read from `barcode`, or nullopt when it is not one under
    // `settings` (switched off, another length or prefix, a parts layout
    // that does not make 13 digits, a wrong check digit).
    static std::optional<ScaleBarcode> parse(const QString& barcode, const ScaleSettings& settings);

    // True for 13 digits whose last is the EAN-13 check digit of the first 12.
    static bool hasValidCheckDigit(const QString& barcode);

    // The product code as printed, leading zeros kept.
    const QString& productCode() const { return m_code; }
    // Grams, or kuruş for a price label.
    qint64 value() const { return m_value; }
    bool isPriceLabel() const { return m_priceLabel; }

private:
    QString m_code;
    qint64 m_value = 0;
    bool m_priceLabel = false;
};
