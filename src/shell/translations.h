// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// Qt's own texts (file dialogs, standard buttons, the system's file errors)
// in Turkish, from the translations Qt ships; the program's own texts are
// Turkish already. False when Qt's Turkish translations are not installed:
// those texts then stay in English.
bool installTurkishTranslations(QCoreApplication& app);
