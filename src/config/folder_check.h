// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QString>

// What keeps a program folder from working as a till, in words for the
// cashier: which file is missing or unreadable, and why. Every check gives
// an empty text when all is well.
namespace FolderCheck {

// The register name of param.tkm ([param] kasa): every sale is recorded
// under it, so without it nothing may be recorded.
QString registerProblem(const ProgramFolder& folder);

// data.dbs, the store of the workstation settings.
QString settingsStoreProblem(const ProgramFolder& folder);

// Both, with how to mend them (kur lays a program folder out).
QString openingProblems(const ProgramFolder& folder);

// A register name usable in the movement and POS file names.
bool isUsableRegisterName(const QString& name);

// The refusal of a save while the register has no name.
QString saveRefusal(const QString& problem);

} // namespace FolderCheck
