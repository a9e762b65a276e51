// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QString>

// The default invoice layouts of a new program folder, one per invoice kind,
// with their selection files in Tsrm/default and printer files in Tsrm/Tsrm.
// The company block comes from the receipt header of the settings
// (Fis.dbs), so that store must be laid out first. Every printer file names
// "fatura.pdf", so a new user sees each invoice at once.
namespace InvoiceLayouts {

// False with what went wrong in `error` (in Turkish).
bool write(const ProgramFolder& folder, QString* error = nullptr);

} // namespace InvoiceLayouts
