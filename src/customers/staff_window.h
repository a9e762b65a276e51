// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/staff_list.h"

#include <QDialog>

#include <memory>
#include <optional>

class HostConnection;

namespace Ui {
class StaffWindow;
}

// The staff window "PER": the cashier picks their name from the host's
// staff list or, when `per` is "1", types their personal code. The list is
// read through the host connection's own thread; until it arrives, Enter
// waits for it instead of finding nothing.
class StaffWindow : public QDialog {
    Q_OBJECT
public:
    // `host` may be nullptr (no host connection): the list stays empty.
    StaffWindow(HostConnection* host, bool byPersonalCode, QWidget* parent = nullptr);
    ~StaffWindow() override;

    // The member chosen when the window was accepted.
    const std::optional<StaffMember>& chosen() const { return m_chosen; }
    // True once the staff list is on screen.
    bool staffLoaded() const { return m_loaded; }

signals:
    // The staff list is on screen (empty when it could not be read).
    void staffShown();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // `reason`: why the list is empty, said under it; empty when it is not.
    void showStaff(const QList<StaffMember>& staff, const QString& reason = QString());
    // Enter in the list or in the code box.
    void chooseTyped();
    void chooseFromList();
    void chooseByCode();
    void choose(int row);

    std::unique_ptr<Ui::StaffWindow> m_ui;
    class QLabel* m_reason = nullptr;
    QList<StaffMember> m_staff;
    bool m_byPersonalCode;
    bool m_loaded = false;
    bool m_enterWaiting = false; // Enter came before the list
    std::optional<StaffMember> m_chosen;
};
