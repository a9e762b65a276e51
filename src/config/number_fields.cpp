// SPDX-License-Identifier: GPL-3.0-or-later
#include "config/number_fields.h"

#include "config/setting_text.h"
#include "shell/message.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

// The form is the QObject parent, so this checker is deleted with the form.
NumberFields::NumberFields(QWidget* form, QList<Field> fields, QWidget* cancel)
    : QObject(form), m_form(form), m_fields(std::move(fields)), m_cancel(cancel)
{
    for (const Field& f : std::as_const(m_fields)) {
        // Each field is captured by value, so the handler keeps its own box pointer and empty
        // rule.
        connect(f.box, &QLineEdit::editingFinished, this, [this, f] {
            // Only when the cashier moves on inside the form, not on leaving it.
            if (!m_telling && !f.box->hasFocus() && m_form->isActiveWindow()
                && QApplication::focusWidget() != m_cancel)
                check(f.box, f.emptyAllowed, true);
        });
    }
}

bool NumberFields::allValid()
{
    for (const Field& f : std::as_const(m_fields)) {
        // Stops at the first bad field, so the cashier sees one message at a time and lands on
        // that field.
        if (!check(f.box, f.emptyAllowed, true).isEmpty())
            return false;
    }
    return true;
}

QString NumberFields::captionOf(QLineEdit* box) const
{
    // The caption is the text of the label whose buddy is the box; without such a label the object
    // name is used.
    for (const QLabel* label : m_form->findChildren<QLabel*>()) {
        if (label->buddy() != box)
            continue;
        QString caption = label->text().trimmed();
        if (caption.endsWith(u':'))
            caption.chop(1);
        // "Başlık" alone does not say which: the frame's title does.
        if (const auto* frame = qobject_cast<const QGroupBox*>(label->parentWidget());
            frame && box->objectName().startsWith(QLatin1String("kr")))
            caption += QStringLiteral(" (") + frame->title().trimmed() + u')';
        return caption;
    }
    return box->objectName();
}

QString NumberFields::check(QLineEdit* box, bool emptyAllowed, bool tell)
{
    const QString problem = numberFieldProblem(captionOf(box), box->text(), emptyAllowed);
    // With tell false the problem is only returned: no message, no focus change.
    if (problem.isEmpty() || !tell)
        return problem;
    // While the message box holds the focus, the box can emit editingFinished; m_telling stops
    // that from raising a second message.
    m_telling = true;
    showMessage(problem, MsgTitle::Dikkat, MsgIcon::Warning, MsgButtons::Ok);
    // A tab page is the widget whose grandparent is the QTabWidget (its parent is the tab widget's
    // page stack); that page is switched to so the box is visible before it takes focus.
    for (QWidget* w = box; w->parentWidget(); w = w->parentWidget()) {
        auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget());
        if (tabs && tabs->indexOf(w) >= 0) {
            tabs->setCurrentWidget(w);
            break;
        }
    }
    // Selecting all lets the cashier's next typing replace the bad text.
    box->setFocus();
    box->selectAll();
    m_telling = false;
    return problem;
}
