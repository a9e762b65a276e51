// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFrame>

class QLabel;
class QLineEdit;
class QTimer;
class QPushButton;

// The band above the sales: the title, the register name, the barcode box
// and the receipt and invoice numbers, the register buttons and the register
// pairing status.
class SalesHeaderWidget : public QFrame {
    Q_OBJECT
public:
    explicit SalesHeaderWidget(QWidget* parent = nullptr);

    QLineEdit* barcodeBox() const { return m_barcodeBox; }
    QLineEdit* receiptNumberBox() const { return m_receiptNumberBox; }
    QLineEdit* invoiceNumberBox() const { return m_invoiceNumberBox; }
    // "Yazar Kasaya Bağlan (Ctrl+X)" and "Yazarkasa Son Fişi Yazdır".
    QPushButton* connectRegisterButton() const { return m_connect; }
    QPushButton* resendReceiptButton() const { return m_resend; }

    void setTitle(const QString& title);
    void setRegisterName(const QString& name);
    void setPairingStatus(const QString& text, const QColor& colour);

    // The barcode box blinks red after a barcode that was not found, and
    // stands red while a line waits to be deleted.
    void startBlinking();
    void stopBlinking();
    bool isBlinking() const;
    void setDeleteMarked(bool marked);

    // Under the barcode box until the next scan: the barcode that was not
    // found, or the last cash sale with the change to hand back.
    void showNotFound(const QString& barcode);
    void showLastSale(qint64 totalKurus, qint64 paidKurus);
    void clearNotice();
    // While the window waits for the register (greyed out): why, and for how
    // long at most, counted down each second until the wait ends.
    void startRegisterWait(int seconds);
    void endRegisterWait();

private:
    void showWaitingForRegister();

    QTimer* m_blinkTimer;
    QTimer* m_registerWait;
    int m_registerWaitLeft = 0;
    bool m_blinkRed = false;
    QLabel* m_title;
    QLabel* m_registerLabel;
    QLineEdit* m_barcodeBox;
    QLineEdit* m_receiptNumberBox;
    QLineEdit* m_invoiceNumberBox;
    QLabel* m_pairing;
    QLabel* m_notice;
    QPushButton* m_connect;
    QPushButton* m_resend;
};
