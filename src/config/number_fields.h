// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>

class QLineEdit;
class QWidget;

// The number fields of a form: each refuses what is not a number when the
// cashier leaves it and when the form is saved. The message names the field
// by its caption label (numberFieldProblem words it), the field's tab is
// shown and the cashier is put back in the field.
class NumberFields : public QObject {
public:
    struct Field {
        QLineEdit* box;
        bool emptyAllowed; // an empty count or width reads as the default
    };
    // Leaving a field for `cancel` checks nothing: the form is being left.
    NumberFields(QWidget* form, QList<Field> fields, QWidget* cancel);

    // True when every field holds a number; otherwise the first problem is told.
    bool allValid();

private:
    // The field's problem, or empty; `tell` shows it and puts the cashier back in the field.
    QString check(QLineEdit* box, bool emptyAllowed, bool tell);
    QString captionOf(QLineEdit* box) const;

    QWidget* m_form;
    QList<Field> m_fields;
    QWidget* m_cancel;
    bool m_telling = false; // a field's message is up
};
