// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/host_worker.h"

#include <QList>
#include <QString>

// One row of the host's staff table `PERSONEL`.
struct StaffMember {
    QString name;         // PERADSOYAD
    QString code;         // PERKOD, printed on receipts
    QString personalCode; // PEROZKOD, typed as a password when `per` is "1"
};

// "select * from PERSONEL" with the three columns the staff window shows.
HostTableRead staffTableRead();

// The staff of a host read in the order the host returned them; none when
// the read failed (no connection, no table, a column missing).
QList<StaffMember> staffFromRead(const HostReadResult& result);

// The list row's tag: "<\>" + code + "<\>" + personal code + "<\>".
QString staffTag(const StaffMember& member);

// The first member whose personal code equals `typed` exactly (no trimming,
// letter case counts), or -1. An empty code never matches: a staff row
// without a personal code must not be chosen by an empty box.
int findByPersonalCode(const QList<StaffMember>& staff, const QString& typed);
