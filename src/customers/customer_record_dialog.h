// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "customers/customer_store.h"

#include <QDialog>

#include <memory>

namespace Ui {
class CustomerRecordDialog;
}

// The customer record window "caryeni": eight fields and a hidden key. An
// empty key inserts a new customer, a key updates that row. F2 saves, Esc
// closes without saving; a failing save keeps the window and its values.
class CustomerRecordDialog : public QDialog {
    Q_OBJECT
public:
    CustomerRecordDialog(const QString& cariDbs, QWidget* parent = nullptr);
    ~CustomerRecordDialog() override;

    // Edit: the row key and the eight fields of the customer.
    void setCustomer(const Customer& customer);
    // The typed fields and the key (set by a successful insert).
    Customer customer() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void save();

    std::unique_ptr<Ui::CustomerRecordDialog> m_ui;
    CustomerStore m_store;
};
