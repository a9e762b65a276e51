// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "cashbook/cash_book_client.h"
#include "config/program_folder.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Kasa Defteri": one cash book entry of the register (cash taken, card
// payments, cash refunds, other payments, a note) sent to the accounting
// side's cash book service. The window closes when the service confirms
// or when the reply wait runs out; when no connection is up at the
// connection check it says which address did not answer and stays; Esc closes it and drops the connection, except while an entry
// waits for its reply: the window then stays until the reply or the wait's end.
class CashBookWindow : public QDialog {
    Q_OBJECT
public:
    CashBookWindow(const ProgramFolder& folder, CashBookLink link, QWidget* parent = nullptr);

    // Opens the window modally on the service at `address`, port 3355.
    static void run(const ProgramFolder& folder, const QString& address, QWidget* parent);

    void done(int result) override;
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* addAmountField(const char* name);
    CashBookEntry typedEntry() const;
    void connectionChecked(bool connected);
    void save();
    void failSave();
    void replyTimedOut();

    QString m_etaCustomerCode;
    QString m_address; // where the service is looked for, as the settings give it
    quint16 m_port;
    CashBookClient* m_client;
    QLineEdit* m_cash;
    QLineEdit* m_card;
    QLineEdit* m_refund;
    QLineEdit* m_other;
    QLineEdit* m_note;
    QLabel* m_status;
    QPushButton* m_save;
    bool m_opened = false;
};
