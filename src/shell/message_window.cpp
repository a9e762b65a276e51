// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/message_window.h"

#include "shell/passive_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Draws the 48-pixel picture on a transparent ground: a green circle with a tick, a yellow
// triangle with an exclamation mark, or a red circle with a cross; an icon value outside these
// three leaves it empty.
QPixmap iconPixmap(MsgIcon icon)
{
    const int s = 48;
    QPixmap pm(s, s);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPen white(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (icon) {
    case MsgIcon::Done: {
        p.setBrush(QColor(46, 160, 67));
        p.setPen(Qt::NoPen);
        p.drawEllipse(2, 2, s - 4, s - 4);
        p.setPen(white);
        const QPointF tick[] = {{13, 25}, {21, 33}, {36, 16}};
        p.drawPolyline(tick, 3);
        break;
    }
    case MsgIcon::Warning: {
        QPainterPath tri;
        tri.moveTo(s / 2.0, 3);
        tri.lineTo(s - 2, s - 4);
        tri.lineTo(2, s - 4);
        tri.closeSubpath();
        p.setPen(QPen(QColor(160, 120, 0), 2));
        p.setBrush(QColor(250, 200, 30));
        p.drawPath(tri);
        p.setPen(QPen(Qt::black, 5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s / 2.0, 17), QPointF(s / 2.0, 30));
        p.drawPoint(QPointF(s / 2.0, 38));
        break;
    }
    case MsgIcon::Error: {
        p.setBrush(QColor(200, 35, 35));
        p.setPen(Qt::NoPen);
        p.drawEllipse(2, 2, s - 4, s - 4);
        p.setPen(white);
        p.drawLine(QPointF(16, 16), QPointF(32, 32));
        p.drawLine(QPointF(32, 16), QPointF(16, 32));
        break;
    }
    }
    return pm;
}

// The handler that installMessageWindow puts behind showMessage; the parent is whichever window is
// active, which may be none.
bool showModal(const MessageRequest& request)
{
    QWidget* parent = QApplication::activeWindow();
    // A passive message returns true at once without waiting; the window deletes itself when
    // closed, as nothing else holds it.
    if (request.passive) {
        auto* window = new MessageWindow(request, parent);
        window->setAttribute(Qt::WA_DeleteOnClose);
        showWithoutTakingKeys(window, parent);
        return true;
    }
    if (request.plain) {
        // The error symbol appears only with a caption of its own, so showErrorBox gets it and
        // showPlainMessage, which passes no caption, shows none.
        const bool error = !request.caption.isEmpty() && request.icon == MsgIcon::Error;
        QMessageBox box(error ? QMessageBox::Critical : QMessageBox::NoIcon,
                        request.caption.isEmpty() ? QApplication::applicationName() : request.caption,
                        request.text, QMessageBox::Ok, parent);
        box.button(QMessageBox::Ok)->setText(QStringLiteral("TAMAM"));
        // Returns true however the box is closed: a plain box only tells, it never asks.
        box.exec();
        return true;
    }
    MessageWindow window(request, parent);
    // EVET and TAMAM accept; HAYIR, Esc and the close box reject, so they answer false.
    return window.exec() == QDialog::Accepted;
}

} // namespace

MessageWindow::MessageWindow(const MessageRequest& request, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("mesaj"));
    setWindowTitle(request.passive ? (request.caption.isEmpty() ? QApplication::applicationName() : request.caption)
                                   : messageCaption(request.title));
    // A passive window is not modal, so the other windows keep working while it is open.
    setModal(!request.passive);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("resim"));
    picture->setPixmap(iconPixmap(request.icon));
    picture->setAlignment(Qt::AlignTop | Qt::AlignHCenter);

    auto* text = new QLabel(request.text, this);
    text->setObjectName(QStringLiteral("yazi"));
    // Plain text, so markup characters in a message are shown as typed.
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setMinimumWidth(320);
    text->setMaximumWidth(640);
    QFont f = text->font();
    f.setPointSize(f.pointSize() + 2);
    text->setFont(f);

    auto* top = new QHBoxLayout;
    top->setSpacing(16);
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addWidget(text, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto makeButton = [&](const QString& caption, bool answer) {
        auto* b = new QPushButton(caption, this);
        // Named after its caption, so a button can be found by its text.
        b->setObjectName(caption);
        b->setMinimumSize(110, 34);
        // Auto-default makes whichever button has the focus the one Enter presses, as the arrow
        // keys move it.
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, answer ? &QDialog::accept : &QDialog::reject);
        buttons->addWidget(b);
        return b;
    };
    if (request.buttons == MsgButtons::YesNo) {
        m_first = makeButton(QStringLiteral("EVET"), true);
        QPushButton* no = makeButton(QStringLiteral("HAYIR"), false);
        m_default = request.defaultNo ? no : m_first;
    } else {
        m_first = m_default = makeButton(QStringLiteral("TAMAM"), true);
    }
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 16);
    layout->setSpacing(18);
    layout->addLayout(top);
    layout->addLayout(buttons);
    // The window takes the size of its contents and cannot be resized; the text wraps between 320
    // and 640 pixels wide.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    m_default->setDefault(true);
    m_default->setFocus();
}

void MessageWindow::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Up:
        // Moves through the tab order, which wraps around, so with two buttons either arrow
        // reaches the other.
        focusNextPrevChild(false);
        return;
    case Qt::Key_Right:
    case Qt::Key_Down:
        focusNextPrevChild(true);
        return;
    default:
        // Enter, Esc and every other key get QDialog's own handling.
        QDialog::keyPressEvent(event);
    }
}

void installMessageWindow()
{
    // The handler this replaces is dropped.
    setMessageHandler(showModal);
}
