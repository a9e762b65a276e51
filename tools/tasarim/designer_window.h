// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout_document.h"

#include <QMainWindow>

class PageView;
class PreviewWidget;
class PropertyPanel;
class QLabel;
class QTabWidget;

// The layout designer: the page with its labels, their properties, and the
// till's own print of the layout as preview.
class DesignerWindow : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` (may be empty) gives the page-set settings of the
    // preview and the files of the layout choices.
    explicit DesignerWindow(QString programFolder, QWidget* parent = nullptr);

    LayoutDocument* document() { return &m_doc; }
    PageView* pageView() const { return m_view; }
    PropertyPanel* propertyPanel() const { return m_panel; }
    PreviewWidget* previewWidget() const { return m_preview; }

    // Opens a file; on failure the reader's message is shown and nothing changes.
    bool openFile(const QString& path);
    bool saveFile();
    bool saveFileAs();
    void showPreview();
    void showDesign();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void updateCaption();
    void updateVerdict();
    // False when the user chose to keep the window (unsaved changes, Cancel).
    bool maybeSave();
    void copyLabels(bool cut);
    void pasteLabels();
    void addLabel();
    void openChoices();

    QString m_folder;
    LayoutDocument m_doc;
    QTabWidget* m_tabs;
    PageView* m_view;
    PropertyPanel* m_panel;
    PreviewWidget* m_preview;
    QLabel* m_verdict;
    QLabel* m_pointer;
    // The labels copied last, for a system without a clipboard of its own.
    QByteArray m_copied;
};
