// SPDX-License-Identifier: GPL-3.0-or-later
#include "sales/sales_settings.h"

#include "config/folder_check.h"

#include "shell/clock.h"
#include "shell/numbers.h"

void readStoreSetup(SalesSetup& setup, const SettingsStore& store)
{
    // Only the named keys are read into the workstation settings; the receipt settings are read as
    // a whole.
    store.read(setup.settings, {QStringLiteral("ses"), QStringLiteral("yazici"), QStringLiteral("per"),
                                QStringLiteral("liste"), QStringLiteral("stok"), QStringLiteral("server")});
    store.read(setup.receipt);
}

void readParamSetup(SalesSetup& setup, const ProgramFolder& folder)
{
    ParamSettings params;
    // The parameters are read into a local first and then assigned to the setup.
    SettingsStore(folder).read(params);
    setup.params = params;
    setup.registerProblem = FolderCheck::registerProblem(folder);
    setup.scale = ScaleSettings::read(folder.paramTkm());
}

SalesLook salesLook(const WorkstationSettings& s, const FontStyle& designedFont)
{
    SalesLook look;
    look.font = designedFont;
    // Builds a style text of the form "<>font<>size<>bold" from the workstation values and applies
    // it on top of the designed font.
    applyStyleText(QStringLiteral("<>") + s.font + QStringLiteral("<>") + s.size + QStringLiteral("<>") + s.bold, look.font);
    look.textColor = parseColorNumber(s.yzrenk);
    const ListColors colors = parseListColors(s.listrenk);
    look.background = colors.background;
    look.selection = colors.selection;
    look.fullScreen = isOn(s.tmekran);
    // A null title keeps the title SalesLook starts with; an empty but non-null title replaces it.
    if (!s.title.isNull())
        look.title = s.title;
    return look;
}

QString openingReceiptNumber(const ParamSettings& params, const QDate& today)
{
    // The stored receipt number counts only when its stored date equals today's short date; any
    // other day starts again at "0001".
    if (params.fisnolaritarih != Clock::shortDate(today))
        return QStringLiteral("0001");
    if (const auto n = Num::parseInt(params.fisnolari))
        return Num::pad(*n, 4);
    // A stored number that is not an integer is kept as written; an empty one gives "0001".
    return params.fisnolari.isEmpty() ? QStringLiteral("0001") : params.fisnolari;
}

std::optional<bool> truthValue(const QString& text)
{
    // Example: " TRUE " gives true and "0" gives false. Any other number gives true when it is not
    // zero, and text such as "yes" gives nullopt.
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto n = Num::parse(t))
        return *n != 0;
    return std::nullopt;
}
