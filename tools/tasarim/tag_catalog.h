// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// The invoice fields a label can show, by the tag the till fills them
// through, with what each means for the one who designs the form.
struct TagMeaning {
    QString tag;
    QString meaning;
};

const QList<TagMeaning>& invoiceTags();
// The meaning of a tag, or empty for a tag the till does not fill.
QString tagMeaning(const QString& tag);
