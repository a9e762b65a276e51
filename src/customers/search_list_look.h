// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QColor>

class QTableView;

// The look of the customer and stock search lists: grid lines from
// param.tkm, font and colours from data.dbs (table liste), and the sales
// window's selected-row colour as the band over the selected row.
void applySearchListLook(QTableView* list, const ProgramFolder& folder, const QColor& selection);
