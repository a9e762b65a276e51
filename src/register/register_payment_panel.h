// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "register/register_sale_flow.h"
#include "sales/key_routing.h"

#include <QFrame>

#include <memory>

class QLineEdit;
class QPushButton;
namespace Ui {
class RegisterPaymentPanel;
}

// The register payment panel "odemepanel": shows what the register sale
// flow says (RegisterPanelView) and hands every button and edit back. It
// decides nothing itself.
class RegisterPaymentPanel : public QFrame {
    Q_OBJECT
public:
    explicit RegisterPaymentPanel(QWidget* parent = nullptr);
    ~RegisterPaymentPanel() override;

    void showView(const RegisterPanelView& view);
    // The selected row of the payment list, or -1.
    int selectedPayment() const;
    QLineEdit* amountField(int field) const { return m_amounts[field]; }

signals:
    // The buttons that have a key of payment mode: PayCash ("Nakit [F2]"),
    // PosSale, PosCash, Bank1..Bank3, PayReturn.
    void commandClicked(SalesCommand command);
    void cancelPaymentClicked(); // "Ödeme İptal"
    void cancelReceiptClicked(); // "İptal (Esc)"
    void logClicked();           // "YazarKasa Log Kayıtları"
    void amountEdited(int field, const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showAmounts(const RegisterPanelView& view);
    void showLists(const RegisterPanelView& view);
    void focusAmount(int field);

    std::unique_ptr<Ui::RegisterPaymentPanel> m_ui;
    QLineEdit* m_amounts[4] = {nullptr, nullptr, nullptr, nullptr};
    QPushButton* m_banks[3] = {nullptr, nullptr, nullptr};
    bool m_shownOpen = false;
    RegisterPanelView::Focus m_shownFocus = RegisterPanelView::Focus::None;
    QList<BridgeProtocol::PaymentRow> m_shownPayments;
};
