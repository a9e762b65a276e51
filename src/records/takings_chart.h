// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

// Bars of the takings of a run of days, the last one picked out; drawn by
// hand, so the till needs no chart library.
class TakingsChart : public QWidget {
    Q_OBJECT
public:
    struct Day {
        QDate date;
        double takings = 0;
    };

    explicit TakingsChart(QWidget* parent = nullptr);

    void setDays(const QList<Day>& days);
    const QList<Day>& days() const { return m_days; }

    QSize minimumSizeHint() const override { return {360, 180}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Day> m_days;
};
