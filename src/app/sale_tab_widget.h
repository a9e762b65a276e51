// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/amount_label.h"
#include "app/sale_list_view.h"
#include "sales/key_routing.h"
#include "sales/sale_model.h"

#include <QWidget>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The page of one sale on the tab strip: the lines frame, the totals and
// payment frame, the customer fields and the command buttons. Sales 1 and
// 2 are full; the third is the reduced sale with its own empty list.
class SaleTabWidget : public QWidget {
    Q_OBJECT
public:
    // The fields under their names ("nkit1" on sale 1, "nkit11" on sale 2, ...).
    struct Fields {
        SaleListView* list = nullptr;
        AmountLabel *subtotal = nullptr, *vatTotal = nullptr, *discountTotal = nullptr, *grandTotal = nullptr;
        AmountLabel *change = nullptr, *balance = nullptr;
        QLabel *customerCode = nullptr, *customerTitle = nullptr;
        QLineEdit *cash = nullptr, *card = nullptr, *handedOver = nullptr;
        QLineEdit *ckod = nullptr, *unvn = nullptr, *yet = nullptr, *tel = nullptr, *vno = nullptr,
                  *vd = nullptr, *shr = nullptr, *adr = nullptr;
        QCheckBox* check = nullptr;
        QPushButton* clearCustomer = nullptr;
        QLabel *efatpic = nullptr, *earpic = nullptr;
    };

    // `index` 0 or 1 with its sale; 2 with the reduced list's model.
    SaleTabWidget(int index, Sale* sale, QWidget* parent = nullptr);

    const Fields& fields() const { return m_f; }
    bool isFull() const { return m_index < 2; }

    // Writes the sale's totals, payment, customer and markers into the fields.
    void showSale();
    void showPayment();
    void showMarkers();
    // What Tab walks through after the barcode box, in order: the customer
    // fields, the new e-document box and "Cari İptal"; empty on the reduced sale.
    QList<QWidget*> tabRing() const;
    // The next field of the customer ring after `field`, or nullptr.
    QLineEdit* nextCustomerField(const QObject* field) const;

    // Enter in one of the page's fields: a payment field settles the other
    // share (Payment), a customer field hands on to the next (Moved).
    enum class EnterResult { None, Payment, Moved };
    EnterResult handleEnter(const QObject* field);
    // F8, F9, F10: the cash or card share filled in, or the cash handed
    // over, and that field ready to be typed over.
    void editPayment(Sale::PaymentBox box);

signals:
    void commandClicked(SalesCommand command);
    void customerCleared();
    void newEdocClicked(bool ticked);
    void rowPressed();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QWidget* buildTotalsFrame();
    QWidget* buildCustomerFrame();
    QWidget* buildButtons();

    int m_index;
    Sale* m_sale;
    Fields m_f;
    // The customer fields' captions: on a narrow page they give their room
    // to the fields and the caption is shown inside the empty field.
    QList<QLabel*> m_customerCaptions;
    QWidget* m_totalsFrame = nullptr;
    bool m_narrow = false;
};
