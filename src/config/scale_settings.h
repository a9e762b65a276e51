// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The in-store scale labels the till reads, from section `terazi` of
// param.tkm. Switched off unless `aktif` is "1"; a key that is missing or
// unreadable keeps its default.
struct ScaleSettings {
    bool active = false;                                  // aktif
    QStringList prefixes{QStringLiteral("27"), QStringLiteral("28"), QStringLiteral("29")}; // onekler
    int codeDigits = 5;                                   // kodboy
    int valueDigits = 5;                                  // degerboy
    bool priceLabel = false;                              // deger: "fiyat" (kuruş), else "agirlik" (grams)

    static ScaleSettings read(const QString& paramTkm);
    // `onekler` is the prefixes joined by ';'; read back trimmed, empty parts skipped.
    static QStringList parsePrefixes(const QString& text);
    static QString prefixesText(const QStringList& prefixes);
    // The section as a new program folder gets it: every key at its default, switched off.
    static bool writeDefaults(const QString& paramTkm, QString* error = nullptr);
    // Writes only the keys whose value differs between `before` and `after`,
    // so a settings save that changed nothing here adds nothing to the file.
    static bool writeChanges(const ScaleSettings& before, const ScaleSettings& after, const QString& paramTkm,
                             QString* error = nullptr);
};
