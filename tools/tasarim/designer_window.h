// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "layout_document.h"

#include <QMainWindow>

class LayoutWindowLock;
class PageView;
class PreviewWidget;
class PropertyPanel;
class QLabel;
class QListWidget;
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
    // The problems and fitted sample texts of the page, one line each.
    QListWidget* problemList() const { return m_problemList; }
    QLabel* verdictLabel() const { return m_verdict; }

    // Opens a file; on failure the reader's message is shown and nothing
    // changes. A file open in another designer window brings that one to
    // the front instead.
    bool openFile(const QString& path);
    bool saveFile();
    bool saveFileAs();
    void showPreview();
    void showDesign();

    // As large as the screen it is on allows, up to its natural size.
    void fitToScreen();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildMenus();
    void updateCaption();
    void updateVerdict();
    void showProblems();
    // Asked before a save: false when the user keeps the file as it is.
    bool confirmSave(const QString& path);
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
    QListWidget* m_problemList;
    LayoutWindowLock* m_lock;
    QLabel* m_pointer;
    // The labels copied last, for a system without a clipboard of its own.
    QByteArray m_copied;
};
