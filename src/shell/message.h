// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <functional>

// The message window every window uses to warn, report and ask yes or no.
// It goes through one replaceable handler: the program installs the real
// modal window, tests install an answer.

enum class MsgTitle { Tamam = 1, Dikkat = 2, Uyari = 3, Onay = 4 };
enum class MsgIcon { Done = 1, Warning = 2, Error = 3 };
enum class MsgButtons { Ok = 1, YesNo = 2 };

struct MessageRequest {
    QString text;
    MsgTitle title = MsgTitle::Dikkat;
    MsgIcon icon = MsgIcon::Warning;
    MsgButtons buttons = MsgButtons::Ok;
    bool plain = false; // a plain system message box with an OK button
    QString caption;    // a plain box's own title; empty: the program's name
    bool passive = false; // nobody asked for it: shown without taking the keys, answered at once
    bool defaultNo = false; // "HAYIR" is the default button (a question that deletes)
};

// Returns true for "TAMAM" or "EVET"; false for "HAYIR", Esc and the close box.
using MessageHandler = std::function<bool(const MessageRequest&)>;

// Installs a handler and returns the one it replaces.
MessageHandler setMessageHandler(MessageHandler handler);

// Kinds as small integers: title 1..4, icon 1..3, buttons 1..2. Every call
// starts from a cleared answer, so one message never answers for the next.
bool showMessage(const QString& text, int titleKind, int iconKind, int buttonKind);
bool showMessage(const QString& text, MsgTitle title, MsgIcon icon, MsgButtons buttons);

// A question whose "EVET" deletes something: "HAYIR" is the default button,
// so a key pressed once too often never deletes.
bool askBeforeDeleting(const QString& text, MsgTitle title = MsgTitle::Dikkat, MsgIcon icon = MsgIcon::Warning);

// The plain system message box (an OK button, no kinds).
void showPlainMessage(const QString& text);
// A plain system box with its own title and the error symbol.
void showErrorBox(const QString& caption, const QString& text);

// A message that comes by itself (from the register, from the network), not
// from a key the user pressed: the window shows it without taking the
// keyboard or holding up the work; the user closes it when they have read it.
void showNotice(const QString& caption, const QString& text, MsgIcon icon);

// "TAMAM", "DİKKAT", "UYARI", "ONAY"; empty for an unknown kind.
QString messageCaption(MsgTitle title);
