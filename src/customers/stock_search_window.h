// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "config/program_folder.h"

#include <QColor>
#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class StockListModel;

namespace Ui {
class StockSearchWindow;
}

// The stock search window "stkkart": finds products by part of the name or
// of the stock code and hands the chosen stock code to the sale through
// `enterStockCode`. Searches run beside the window; the list reads its rows
// a page at a time as it scrolls.
class StockSearchWindow : public QDialog {
    Q_OBJECT
public:
    StockSearchWindow(const ProgramFolder& folder, QString fytno, const QColor& selection,
                      std::function<void(const QString&)> enterStockCode, QWidget* parent = nullptr);
    ~StockSearchWindow() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void search(QLineEdit* box);
    void searchFinished(bool ok);
    // Hands the selected row's stock code over; false with an empty list.
    bool handOver();
    void focusList();
    bool boxKey(QLineEdit* box, int key);
    bool listKey(int key);
    // "Arama dizini hazırlanıyor" with the build's progress, while it runs.
    void showIndexState();

    std::unique_ptr<Ui::StockSearchWindow> m_ui;
    QString m_fytno;
    std::function<void(const QString&)> m_enterStockCode;
    StockListModel* m_model;
    QLineEdit* m_searchBox = nullptr; // the box of the search under way
    QString m_urunDbs;
    QLabel* m_indexState = nullptr;
};
