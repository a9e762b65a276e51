// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

#include <functional>

class QLabel;

// Asked at start when no program folder is known (an installed till started
// from the menu for the first time): pick a folder laid out before, or lay
// out a new one with the set-up tool.
class FolderChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // `setupTool` is kur's path (empty when it is not installed).
    explicit FolderChoiceDialog(QString setupTool, QWidget* parent = nullptr);

    // The folder chosen, absolute; empty until one is.
    QString folder() const { return m_folder; }

    // How a folder is asked for; a file dialog unless a test sets another.
    using FolderAsker = std::function<QString(QWidget* parent, const QString& caption)>;
    void setFolderAsker(FolderAsker asker) { m_ask = std::move(asker); }

    // The two buttons' work, also for tests.
    void chooseExisting();
    void layOutNew();

private:
    void showProblem(const QString& text);

    QString m_setupTool;
    QString m_folder;
    QLabel* m_problem = nullptr;
    FolderAsker m_ask;
};
