// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout_document.h"

#include <QList>
#include <QString>

// A reason the till would print a layout wrong though its reader takes it:
// a label off its page or out of its section, one too small for its text,
// two printed values on top of each other. `label` is {-1, -1} for the page
// itself.
struct LayoutProblem {
    LabelRef label{-1, -1};
    QString text;
    bool operator==(const LayoutProblem&) const = default;
};

// Every problem of `layout`, in drawing order.
QList<LayoutProblem> findLayoutProblems(const InvoiceLayout& layout);

// The height in millimetres one line of `font` takes at `pointSize`.
double lineHeightMm(double pointSize);
