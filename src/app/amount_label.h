// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QLabel>

class QLineEdit;

// An amount shown whole, whatever its size: the type shrinks until the
// text fits (down to two thirds of its size), and beyond that the field
// asks its layout for the room it needs. A digit is never cut.
class AmountLabel : public QLabel {
    Q_OBJECT
public:
    explicit AmountLabel(const QString& text, QWidget* parent = nullptr);
    // The designed type size; fitting starts from it.
    void setBaseFont(const QFont& font);
    // Hides QLabel::setText: every amount set through here is fitted.
    void setText(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    QFont m_base;
};

// The same for an amount box: its type shrinks on every change of its text
// and size, and its least width grows when even the smallest type is too wide.
void fitAmountBox(QLineEdit* box);

// The width the text of `widget` (a label or a line edit) has to itself.
int amountRoom(const QWidget* widget);
