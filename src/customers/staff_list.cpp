// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/staff_list.h"

// The column order matters, because staffFromRead reads cells by position: name, then code, then
// personal code.
HostTableRead staffTableRead()
{
    return {QStringLiteral("PERSONEL"),
            {QStringLiteral("PERADSOYAD"), QStringLiteral("PERKOD"), QStringLiteral("PEROZKOD")}};
}

QList<StaffMember> staffFromRead(const HostReadResult& result)
{
    QList<StaffMember> staff;
    // An incomplete read, or one with no tables, gives an empty list even when some rows came
    // back.
    if (!result.complete || result.tables.isEmpty())
        return staff;
    for (const QStringList& row : result.tables.constFirst()) {
        // A row with any other number of cells is skipped silently.
        if (row.size() == 3)
            staff.append({row.at(0), row.at(1), row.at(2)});
    }
    return staff;
}

QString staffTag(const StaffMember& member)
{
    // Example: code "12" and personal code "7" give "<\>12<\>7<\>".
    const QString separator = QStringLiteral("<\\>");
    return separator + member.code + separator + member.personalCode + separator;
}

int findByPersonalCode(const QList<StaffMember>& staff, const QString& typed)
{
    // Checked first, so an empty box never matches a member whose personal code is empty.
    if (typed.isEmpty())
        return -1;
    for (qsizetype i = 0; i < staff.size(); ++i) {
        if (staff.at(i).personalCode == typed)
            return static_cast<int>(i);
    }
    return -1;
}
