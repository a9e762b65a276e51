// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

// Plain records of C strings and numbers for the demo stock and customer rows; demoProducts() and
// demoCustomers() hand out the lists that the folder setup writes, field by field in declaration
// order, into its kasa and cari tables.
struct DemoProduct {
    const char* barkod;
    const char* stkod;
    const char* cinsi;
    const char* birim;
    int kdv;
    double brfiyat;
    double fiyat[5];
    double indirm;
    const char* plu;
    const char* dep;
};

struct DemoCustomer {
    const char* kod;
    const char* unvan;
    const char* yet;
    const char* vno;
    const char* vd;
    const char* tel;
    const char* adres;
    const char* sehir;
    const char* ack;
    const char* efat;
};

const QList<DemoProduct>& demoProducts();
const QList<DemoCustomer>& demoCustomers();
