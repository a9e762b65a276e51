// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QLineEdit;
class QString;
class QWidget;

// A line edit holding a colour number as the settings store it, painted in
// that colour (with white or black text, whichever reads).
namespace ColourBox {

void show(QLineEdit* box, int number);
// A text that is not a colour number is shown as it stands, so saving keeps it.
void showText(QLineEdit* box, const QString& text);
// The colour chooser, starting at the box's colour; a cancelled chooser changes nothing.
void choose(QLineEdit* box, QWidget* parent);

} // namespace ColourBox
