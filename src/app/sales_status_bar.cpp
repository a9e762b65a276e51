// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sales_status_bar.h"

#include "shell/clock.h"

#include <QLabel>
#include <QTimer>

// Builds five panels in a fixed order: date, time, the fixed caption "Personel:", the cashier name
// and the host status. Index 3 and index 4 are the ones the setters below change.
SalesStatusBar::SalesStatusBar(QWidget* parent)
    : QStatusBar(parent), m_exchange(new QLabel(this)), m_clock(new QTimer(this))
{
    setObjectName(QStringLiteral("s1"));
    m_panels[0] = new QLabel(this);
    m_panels[1] = new QLabel(this);
    m_panels[2] = new QLabel(QStringLiteral("Personel:"), this);
    m_panels[3] = new QLabel(this);
    m_panels[4] = new QLabel(this);
    for (QLabel* l : m_panels) {
        l->setMinimumWidth(110);
        l->setContentsMargins(6, 0, 6, 0);
        // Only the host panel gets stretch 1, so it takes the spare width and pushes the red
        // exchange label, a permanent widget, to the right edge.
        addWidget(l, l == m_panels[4] ? 1 : 0);
    }
    m_panels[3]->setObjectName(QStringLiteral("personel"));
    m_panels[4]->setObjectName(QStringLiteral("sunucu"));
    m_exchange->setObjectName(QStringLiteral("Label11"));
    m_exchange->setStyleSheet(QStringLiteral("QLabel{color:red; font-weight:bold;}"));
    addPermanentWidget(m_exchange);

    m_clock->setInterval(1000);
    connect(m_clock, &QTimer::timeout, this, &SalesStatusBar::showClock);
    // Filled once before the timer starts, so the date and time show at once instead of a second
    // later.
    showClock();
    m_clock->start();
}

void SalesStatusBar::showClock()
{
    const QDateTime now = Clock::now();
    m_panels[0]->setText(Clock::shortDate(now.date()));
    m_panels[1]->setText(now.time().toString(QStringLiteral("HH:mm:ss")));
}

QString SalesStatusBar::cashierCode() const
{
    // The code rides on the cashier label as the dynamic property "kod" written by setCashier;
    // until then the property is invalid and this returns an empty string.
    return m_panels[3]->property("kod").toString();
}

QString SalesStatusBar::cashierName() const
{
    return m_panels[3]->text();
}

void SalesStatusBar::setCashier(const QString& code, const QString& name)
{
    m_panels[3]->setProperty("kod", code);
    m_panels[3]->setText(name);
}

void SalesStatusBar::setExchangeStatus(const QString& text)
{
    m_exchange->setText(text);
}

void SalesStatusBar::setHostStatus(const QString& text, bool ok)
{
    m_panels[4]->setText(text);
    // An empty style sheet removes the red, so the panel falls back to the bar's own look when the
    // connection is fine.
    m_panels[4]->setStyleSheet(ok ? QString() : QStringLiteral("QLabel{color:#b00000;}"));
}
