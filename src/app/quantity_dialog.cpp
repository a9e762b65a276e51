// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/quantity_dialog.h"

#include "shell/filters.h"
#include "shell/numbers.h"

#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QVBoxLayout>

QuantityDialog::QuantityDialog(const QString& quantity, const QString& product, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("miktr"));
    setWindowTitle(QStringLiteral("MİKTAR"));
    setModal(true);
    // Only a title and a close button: the dialog has no minimize or maximize buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* heading = new QLabel(QStringLiteral("MİKTAR GİRİŞİ"), this);
    QFont hf = heading->font();
    hf.setPointSize(hf.pointSize() + 4);
    hf.setBold(true);
    heading->setFont(hf);
    heading->setAlignment(Qt::AlignCenter);
    heading->setStyleSheet(QStringLiteral("background:#1f3b57; color:white; padding:8px;"));

    m_text = new QLineEdit(quantity, this);
    m_text->setObjectName(QStringLiteral("Text1"));
    QFont tf = m_text->font();
    tf.setPointSize(tf.pointSize() + 10);
    tf.setBold(true);
    m_text->setFont(tf);
    m_text->setAlignment(Qt::AlignRight);
    m_text->setMinimumWidth(220);
    // Key presses and mouse releases in the box go through `eventFilter` first.
    m_text->installEventFilter(this);
    // The selection is made from a zero-delay timer so it applies after the line edit has finished
    // handling the change that moved its cursor.
    connect(m_text, &QLineEdit::textChanged, this, [this] { QTimer::singleShot(0, this, &QuantityDialog::selectToEnd); });

    auto* label = new QLabel(QStringLiteral("MİKTAR:"), this);
    label->setFont(hf);
    label->setBuddy(m_text);
    auto* form = new QFormLayout;
    form->addRow(label, m_text);

    m_refused = new QLabel(QStringLiteral("Miktar sıfırdan büyük bir sayı olmalı."), this);
    m_refused->setObjectName(QStringLiteral("miktaruyari"));
    m_refused->setStyleSheet(QStringLiteral("color:#c62828; font-weight:bold;"));
    m_refused->setAlignment(Qt::AlignCenter);
    // The warning stays hidden until `acceptQuantity` refuses a value, and then it stays shown.
    m_refused->hide();

    auto* productName = new QLabel(product, this);
    productName->setObjectName(QStringLiteral("miktarurun"));
    productName->setAlignment(Qt::AlignCenter);
    productName->setWordWrap(true);
    QFont pf = productName->font();
    pf.setPointSize(pf.pointSize() + 2);
    pf.setBold(true);
    productName->setFont(pf);
    // The product name is hidden when none is given.
    productName->setVisible(!product.isEmpty());

    m_heldNote = new QLabel(this);
    m_heldNote->setObjectName(QStringLiteral("bekleyenokutma"));
    m_heldNote->setWordWrap(true);
    m_heldNote->setAlignment(Qt::AlignCenter);
    m_heldNote->setStyleSheet(QStringLiteral("color:#c62828; font-weight:bold;"));
    // The note is shown by `showHeldScan`, which the scan guard calls by name on this window.
    m_heldNote->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(productName);
    layout->addLayout(form);
    layout->addWidget(m_refused);
    layout->addWidget(m_heldNote);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->setSpacing(14);

    m_text->setFocus();
    m_text->setCursorPosition(0);
    // The cursor is put at 0 first, so `selectToEnd` selects the whole quantity.
    selectToEnd();
}

QString QuantityDialog::quantity() const
{
    return m_text->text();
}

void QuantityDialog::showHeldScan(const QString& barcode)
{
    m_heldNote->setText(QStringLiteral("Okutulan barkod %1 miktar değil: pencere kapanınca satışa eklenecek.").arg(barcode));
    m_heldNote->show();
}

void QuantityDialog::acceptQuantity()
{
    // Only a number above 0 is a quantity; anything else keeps the dialog
    // open with the text selected, so the next key replaces it.
    const std::optional<double> value = Num::parse(m_text->text());
    // Zero, negative numbers and text that `Num::parse` cannot read are all refused.
    if (value && *value > 0) {
        accept();
        return;
    }
    m_refused->show();
    // The whole text is selected, so the next key replaces it.
    m_text->selectAll();
}

void QuantityDialog::selectToEnd()
{
    const int from = m_text->cursorPosition();
    // A negative length selects backwards from the end to the cursor. Example: with text "1,5"
    // (size 3) and the cursor at 1, this is `setSelection(3, -2)`, which selects ",5" and leaves
    // the cursor at 1.
    m_text->setSelection(static_cast<int>(m_text->text().size()), from - static_cast<int>(m_text->text().size()));
}

bool QuantityDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease) {
        // After a click, the selection from the click's cursor position to the end is redone once
        // the line edit has handled the release itself.
        QTimer::singleShot(0, this, &QuantityDialog::selectToEnd);
        // Returning false lets the line edit still get the release.
        return false;
    }
    if (watched != m_text || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        acceptQuantity();
        // Consuming Enter means it never reaches a default button; only `acceptQuantity` decides
        // whether the dialog closes.
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        // Editing and cursor keys pass to the box unchanged.
        return false;
    default:
        break;
    }
    const QString text = key->text();
    if (text.isEmpty())
        return key->modifiers().testFlag(Qt::ControlModifier);
    for (QChar c : text) {
        // One character that fails the digits-and-comma filter drops the whole key.
        if (!keyPasses(KeyFilter::DigitsAndComma, c))
            return true;
        // A second comma is refused, unless it replaces the selected one.
        if (c == u',' && m_text->text().contains(u',') && !m_text->selectedText().contains(u','))
            return true;
    }
    // Every character passed, so the box inserts the text.
    return false;
}
