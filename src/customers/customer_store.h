// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

struct SaleCustomer;

// One row of cari.dbs. `id` is the store's row number: edit and delete go
// by it, since `kod` is empty for customers created at the till.
struct Customer {
    QString id, kod, unvan, yet, vno, vd, tel, adres, sehir, ack, efat;
};

// The customer store cari.dbs, opened and closed around every statement;
// every value is bound, so a quote in a title is stored as typed.
class CustomerStore {
public:
    explicit CustomerStore(QString cariDbs) : m_path(std::move(cariDbs)) {}

    // Customers whose title or code holds the text (Turkish upper-casing,
    // `%` and `_` literal), in store order. `storeMissing` is set when the
    // store or its table cannot be reached, as opposed to a failing search.
    bool search(const QString& text, QList<Customer>* found, QString* error, bool* storeMissing = nullptr) const;
    // Inserts with an empty code and electronic invoice status and sets the new `id`.
    bool insert(Customer* customer, QString* error) const;
    // Changes the eight fields of the row `customer.id`; a row that is gone is an error.
    bool update(const Customer& customer, QString* error) const;
    bool remove(const QString& id, QString* error) const;

private:
    QString m_path;
};

// Why a customer cannot be saved (a title is needed); empty when it can.
QString customerRefusal(const Customer& customer);
// A doubt about a customer the cashier may overrule: a tax or identity
// number (VERGİ NO) that is neither 10 digits (VKN) nor 11 digits with valid
// check digits (TCKN). Empty when there is none or the field is empty.
QString customerWarning(const Customer& customer);
// 11 digits, not starting with 0, whose last two digits are the check digits.
bool isValidTckn(const QString& number);

// The list's status word for `efat`: "EFatura" for "1", "EArsiv" for "2".
QString efatWord(const QString& efat);
// The sale's customer fields of `customer`. An e-invoice ("1") or e-archive
// ("2") customer sets the code tag to its kind; any other customer to none.
SaleCustomer saleCustomerOf(const Customer& customer);
