// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "shell/message.h"

#include <QDialog>

class QPushButton;

// The modal message window behind showMessage: a caption, a picture, the
// text as given and "TAMAM" or "EVET"/"HAYIR". Works from the keyboard
// alone: the first button has the focus ("HAYIR" in a question that deletes), Enter presses the focused button,
// Tab and the arrow keys move between the buttons, Esc answers no.
class MessageWindow : public QDialog {
    Q_OBJECT
public:
    explicit MessageWindow(const MessageRequest& request, QWidget* parent = nullptr);

    QPushButton* firstButton() const { return m_first; }
    // The button Enter presses at first: "HAYIR" for a question that deletes.
    QPushButton* defaultButton() const { return m_default; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPushButton* m_first = nullptr;
    QPushButton* m_default = nullptr;
};

// Makes showMessage show the real window.
void installMessageWindow();
