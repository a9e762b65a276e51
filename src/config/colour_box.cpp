// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/colour_box.h"

#include "config/setting_text.h"

#include <QColorDialog>
#include <QLineEdit>

namespace ColourBox {

void show(QLineEdit* box, int number)
{
    const Rgb c = rgbOf(number);
    box->setText(QString::number(number));
    // Perceived brightness with the weights 0.299, 0.587 and 0.114 scaled by 1000, against a
    // midpoint of 128 × 1000. Example: pure blue (0,0,255) gives 29070, which is below 128000, so
    // the text is white.
    const bool dark = c.red * 299 + c.green * 587 + c.blue * 114 < 128000;
    box->setStyleSheet(QStringLiteral("QLineEdit{background:rgb(%1,%2,%3);color:%4;}")
                           .arg(c.red).arg(c.green).arg(c.blue)
                           .arg(dark ? QStringLiteral("white") : QStringLiteral("black")));
}

void showText(QLineEdit* box, const QString& text)
{
    // Text that is not a colour number keeps the box's current styling and is only shown.
    if (const auto n = parseColorNumber(text))
        show(box, *n);
    else
        box->setText(text);
}

void choose(QLineEdit* box, QWidget* parent)
{
    // The chooser starts on white when the box holds no colour number.
    QColor start = Qt::white;
    if (const auto n = parseColorNumber(box->text())) {
        const Rgb c = rgbOf(*n);
        start = QColor(c.red, c.green, c.blue);
    }
    const QColor chosen = QColorDialog::getColor(start, parent);
    // The chooser returns an invalid colour on cancel, so the box stays untouched.
    if (chosen.isValid())
        show(box, colorNumber(chosen.red(), chosen.green(), chosen.blue()));
}

} // namespace ColourBox
