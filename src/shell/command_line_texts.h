// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

// The help and error texts of Qt's command-line parser in Turkish
// ("Kullanım:", "Seçenekler:", "Bilinmeyen seçenek"), whether or not Qt's
// own translations are installed, and the program's name as it was started
// (kasapro-kur installed, kur in a build) for --help and --version.
namespace CommandLineTexts {

void install(QCoreApplication& app);

} // namespace CommandLineTexts
