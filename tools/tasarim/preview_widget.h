// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "invoice_preview.h"
#include "sample_sales.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;
class LayoutDocument;

// The layout printed by the till's own printing with sample records, page
// by page, and printed again into a PDF file on request.
class PreviewWidget : public QWidget {
    Q_OBJECT
public:
    PreviewWidget(LayoutDocument* doc, QString programFolder, QWidget* parent = nullptr);

    // Prints the layout as it stands now.
    void refresh();
    const InvoicePreview& preview() const { return m_preview; }
    // Writes the pages shown into a PDF file; false with the reason.
    bool printToPdf(const QString& path, QString* error) const;
    // Lets the user pick a movement file and one of its sales as the sample.
    void chooseMovementFile();
    bool setMovementFile(const QString& path, QString* error);
    void printToPdfAsked();

private:
    void showPages();

    LayoutDocument* m_doc;
    QString m_folder;
    QComboBox* m_source;
    QComboBox* m_kind;
    QComboBox* m_zoom;
    QLabel* m_status;
    QScrollArea* m_scroll;
    QWidget* m_pagesHolder;
    QVBoxLayout* m_pagesLayout;
    QList<SampleSales::RecordedSale> m_recorded;
    InvoicePreview m_preview;
};
