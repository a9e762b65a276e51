// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice_choices.h"

#include <QDialog>

class QComboBox;

// Which layout each invoice kind prints with, and on which printer.
class ChoicesDialog : public QDialog {
    Q_OBJECT
public:
    ChoicesDialog(const ProgramFolder& folder, QWidget* parent = nullptr);
    QList<InvoiceChoice> choices() const;
    QComboBox* layoutBox(int row) const { return m_layouts.at(row); }
    QComboBox* printerBox(int row) const { return m_printers.at(row); }
    // Writes the files; on failure tells why and stays open.
    void accept() override;

private:
    ProgramFolder m_folder;
    QList<InvoiceChoice> m_read;
    QList<QComboBox*> m_layouts, m_printers;
};
