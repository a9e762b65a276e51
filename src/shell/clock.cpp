// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/clock.h"

namespace {
// A function-local static, so it exists on first use whatever the order of static initialisation.
std::function<QDateTime()>& source()
{
    static std::function<QDateTime()> s;
    return s;
}
} // namespace

namespace Clock {

QDateTime now()
{
    // An empty source falls back to the system clock.
    return source() ? source()() : QDateTime::currentDateTime();
}

QDate today()
{
    return now().date();
}

void setSource(std::function<QDateTime()> s)
{
    source() = std::move(s);
}

QString shortDate(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace Clock
