// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"
#include "customers/customer_store.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class QStandardItemModel;
class Sale;

namespace Ui {
class CustomerListWindow;
}

// The customer list "carikart": search by code or title, pick a customer
// for the sale, create, change or delete customers. Every change to the
// store is followed by `customersChanged` (the copy to the shared folder).
class CustomerListWindow : public QDialog {
    Q_OBJECT
public:
    // `sale` receives the chosen customer; nullptr for the third sale,
    // which takes none.
    CustomerListWindow(const ProgramFolder& folder, Sale* sale, const QColor& selection,
                       std::function<void()> customersChanged, QWidget* parent = nullptr);
    ~CustomerListWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void search();
    // Copies the selected customer into the sale and closes; false (and
    // the window stays) when there is nothing to copy or no sale to take it.
    bool handOver();
    void newCustomer();
    void editSelected();
    void deleteSelected();
    int selectedRow() const;
    void selectRow(int row);
    void appendRow(const Customer& customer);
    void writeRow(int row, const Customer& customer);
    void fitColumns();
    Customer customerAt(int row) const;
    bool listKey(int key);
    bool searchKey(int key);

    std::unique_ptr<Ui::CustomerListWindow> m_ui;
    ProgramFolder m_folder;
    CustomerStore m_store;
    Sale* m_sale;
    std::function<void()> m_customersChanged;
    QStandardItemModel* m_model;
    bool m_fitted = false;
};
