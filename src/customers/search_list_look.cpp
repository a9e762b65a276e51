// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/search_list_look.h"

#include "config/setting_text.h"
#include "config/settings_store.h"
#include "sales/sales_settings.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// rgbOf splits the stored colour number into channels.
QColor colourOf(int number)
{
    const Rgb c = rgbOf(number);
    return QColor(c.red, c.green, c.blue);
}

} // namespace

void applySearchListLook(QTableView* list, const ProgramFolder& folder, const QColor& selection)
{
    SettingsStore store(folder);
    ParamSettings params;
    store.read(params);
    // The grid setting changes only when truthValue yields a value; otherwise the view keeps its
    // own setting.
    if (const auto grid = truthValue(params.listegrid))
        list->setShowGrid(*grid);

    WorkstationSettings settings;
    store.read(settings, {QStringLiteral("liste")});
    // The list's current font, not bold, is the fallback when data.dbs gives no font.
    const SalesLook look = salesLook(settings, FontStyle{list->font().family(), list->font().pointSize(), false});
    QFont font(look.font.name, look.font.size);
    font.setBold(look.font.bold);
    list->setFont(font);
    QPalette palette = list->palette();
    // Each colour applies only when it is set, so unset entries keep the palette's own colours.
    if (look.background)
        palette.setColor(QPalette::Base, colourOf(*look.background));
    if (look.textColor) {
        palette.setColor(QPalette::Text, colourOf(*look.textColor));
        // Selected text gets the same colour as ordinary text, so only the band marks the row.
        palette.setColor(QPalette::HighlightedText, colourOf(*look.textColor));
    }
    // The selected row is a band in the sales window's selection colour,
    // whether or not the list has the focus.
    const QColor band = selection.isValid() ? selection : palette.color(QPalette::Base);
    // An invalid selection colour falls back to the base colour, which makes the band blend into
    // the background.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
        palette.setColor(group, QPalette::Highlight, band);
    list->setPalette(palette);
    // Row height follows the chosen font: a font 16 pixels high gives rows of 24.
    list->verticalHeader()->setDefaultSectionSize(list->fontMetrics().height() + 8);
}
