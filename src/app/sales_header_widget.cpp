// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sales_header_widget.h"

#include "shell/numbers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QPushButton>

namespace {

// Works on a copy of the given font, which is returned resized and bold.
QFont sized(QFont font, int points)
{
    font.setPointSize(points);
    font.setBold(true);
    return font;
}

} // namespace

// Both timers have this widget as their parent.
SalesHeaderWidget::SalesHeaderWidget(QWidget* parent)
    : QFrame(parent), m_blinkTimer(new QTimer(this)), m_registerWait(new QTimer(this))
{
    // One tick per second. The count only goes down while it is above 1, so the notice stops at "1
    // sn" and the timer keeps running until endRegisterWait. For example, starting at 5 shows 5,
    // 4, 3, 2, 1, then stays at 1.
    connect(m_registerWait, &QTimer::timeout, this, [this] {
        if (m_registerWaitLeft > 1) {
            --m_registerWaitLeft;
            showWaitingForRegister();
        }
    });
    m_blinkTimer->setInterval(100);
    // Every 100 ms the barcode box switches between a red background and its default look. An
    // empty style sheet restores the default.
    connect(m_blinkTimer, &QTimer::timeout, this, [this] {
        m_blinkRed = !m_blinkRed;
        m_barcodeBox->setStyleSheet(m_blinkRed ? QStringLiteral("QLineEdit{background:rgb(255,0,0);}") : QString());
    });
    setObjectName(QStringLiteral("ustpanel"));
    // The rules are scoped to this frame's object name, so child widgets other than labels keep
    // their own look.
    setStyleSheet(QStringLiteral("#ustpanel{background:#1f3b57; border-radius:6px;}"
                                 "#ustpanel QLabel{color:white;}"));
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(12, 6, 12, 6);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(4);

    m_title = new QLabel(QStringLiteral("KASAPRO"), this);
    m_title->setObjectName(QStringLiteral("baslik1"));
    m_title->setFont(sized(m_title->font(), 18));

    const QFont captionFont = sized(font(), 14);
    m_registerLabel = new QLabel(QStringLiteral("KASA:"), this);
    m_registerLabel->setObjectName(QStringLiteral("kasaisim"));
    m_registerLabel->setFont(captionFont);

    m_barcodeBox = new QLineEdit(this);
    m_barcodeBox->setObjectName(QStringLiteral("srvadi"));
    m_barcodeBox->setFont(sized(m_barcodeBox->font(), 20));
    m_barcodeBox->setMinimumWidth(240);
    m_barcodeBox->setMinimumHeight(40);

    // ClickFocus keeps the number boxes out of the Tab order; they can only be reached with the
    // mouse.
    auto smallBox = [this, &captionFont](const QString& name, int width) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setFont(captionFont);
        e->setMaximumWidth(width);
        e->setFocusPolicy(Qt::ClickFocus);
        return e;
    };
    m_receiptNumberBox = smallBox(QStringLiteral("fisno"), 110);
    // Wide enough for a whole e-document number (three letters, the year, nine digits).
    const int invoiceWidth = QFontMetrics(captionFont).horizontalAdvance(QStringLiteral("EAR2026000000000")) + 24;
    m_invoiceNumberBox = smallBox(QStringLiteral("ftno"), invoiceWidth);
    // Equal minimum and maximum widths fix the invoice box at the measured width.
    m_invoiceNumberBox->setMinimumWidth(invoiceWidth);

    auto caption = [this, &captionFont](const QString& text, QLineEdit* buddy) {
        auto* l = new QLabel(text, this);
        l->setFont(captionFont);
        l->setBuddy(buddy);
        return l;
    };
    // The register's buttons never take the focus: the barcode box keeps it.
    auto registerButton = [this](const QString& text, const QString& name) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        b->setFocusPolicy(Qt::NoFocus);
        return b;
    };
    m_connect = registerButton(QStringLiteral("Yazar Kasaya Bağlan (Ctrl+X)"), QStringLiteral("yazarkasabaglan"));
    m_resend = registerButton(QStringLiteral("Yazarkasa Son Fişi Yazdır"), QStringLiteral("yazarkasasonfis"));
    m_pairing = new QLabel(this);
    m_pairing->setObjectName(QStringLiteral("eslemedurum"));
    m_pairing->setFont(sized(font(), 11));
    auto* registerRow = new QHBoxLayout;
    registerRow->setSpacing(8);
    registerRow->addStretch(1);
    registerRow->addWidget(m_pairing);
    registerRow->addWidget(m_connect);
    registerRow->addWidget(m_resend);

    // Row 0 holds the title, the register buttons and the register name; row 1 holds the barcode
    // and the two numbers; row 2 holds the notice.
    grid->addWidget(m_title, 0, 0, 1, 2);
    grid->addLayout(registerRow, 0, 2, 1, 4);
    grid->addWidget(m_registerLabel, 0, 6, Qt::AlignRight);
    grid->addWidget(caption(QStringLiteral("BARKOD:"), m_barcodeBox), 1, 0);
    grid->addWidget(m_barcodeBox, 1, 1, 1, 2);
    grid->addWidget(caption(QStringLiteral("FİŞ NO:"), m_receiptNumberBox), 1, 3, Qt::AlignRight);
    grid->addWidget(m_receiptNumberBox, 1, 4);
    grid->addWidget(caption(QStringLiteral("FATURA NO:"), m_invoiceNumberBox), 1, 5, Qt::AlignRight);
    grid->addWidget(m_invoiceNumberBox, 1, 6);
    // The notice row keeps its height when empty, so the sale list does not jump.
    m_notice = new QLabel(this);
    m_notice->setObjectName(QStringLiteral("bildirim"));
    m_notice->setFont(sized(font(), 16));
    m_notice->setFixedHeight(QFontMetrics(m_notice->font()).height() + 6);
    // Plain text, so a typed barcode that contains markup is shown exactly as typed.
    m_notice->setTextFormat(Qt::PlainText);
    // However long a typed barcode, the notice never widens the window past the screen.
    m_notice->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    grid->addWidget(m_notice, 2, 0, 1, 7);
    // The barcode box spans columns 1–2, so column 2's stretch hands it the spare width.
    grid->setColumnStretch(2, 1);
}

void SalesHeaderWidget::showNotFound(const QString& barcode)
{
    // The "kind" property records which notice is on show; endRegisterWait reads it.
    m_notice->setProperty("kind", QStringLiteral("bulunamadi"));
    m_notice->setText(barcode + QStringLiteral(" bulunamadı"));
    m_notice->setStyleSheet(QStringLiteral("QLabel{color:white; background:#c62828; border-radius:4px; padding:2px 10px;}"));
}

void SalesHeaderWidget::showLastSale(qint64 totalKurus, qint64 paidKurus)
{
    // Change is never negative: an underpayment shows 0. For example, total 12350 and paid 20000
    // gives change 7650. Each amount is divided by 100 before formatting.
    const qint64 change = paidKurus > totalKurus ? paidKurus - totalKurus : 0;
    auto money = [](qint64 kurus) { return Num::money(static_cast<double>(kurus) / 100); };
    m_notice->setProperty("kind", QStringLiteral("sonsatis"));
    m_notice->setText(QStringLiteral("Son satış: toplam ") + money(totalKurus) + QStringLiteral(" / ödenen ")
                      + money(paidKurus) + QStringLiteral(" / para üstü ") + money(change));
    m_notice->setStyleSheet(QStringLiteral("QLabel{color:#0b1f14; background:#3dff7a; border-radius:4px; padding:2px 10px;}"));
}

void SalesHeaderWidget::startRegisterWait(int seconds)
{
    m_registerWaitLeft = seconds;
    // The first count is shown at once; the timer's first tick comes one second later.
    showWaitingForRegister();
    m_registerWait->start(1000);
}

void SalesHeaderWidget::endRegisterWait()
{
    m_registerWait->stop();
    // Clears the notice only while the wait notice is still showing. A not-found or last-sale
    // notice that replaced it in the meantime stays.
    if (m_notice->property("kind").toString() == QLatin1String("yazarkasa"))
        clearNotice();
}

void SalesHeaderWidget::showWaitingForRegister()
{
    m_notice->setProperty("kind", QStringLiteral("yazarkasa"));
    m_notice->setText(QStringLiteral("Yazarkasaya bağlanılıyor... (en çok %1 sn)").arg(m_registerWaitLeft));
    // Said on a greyed-out window: its colours are kept when disabled.
    m_notice->setStyleSheet(QStringLiteral("QLabel, QLabel:disabled{color:white; background:#e65100; border-radius:4px;"
                                           " padding:2px 10px;}"));
}

// Empties the kind as well, so a later endRegisterWait leaves whatever notice follows alone.
void SalesHeaderWidget::clearNotice()
{
    m_notice->setProperty("kind", QString());
    m_notice->clear();
    m_notice->setStyleSheet(QString());
}

void SalesHeaderWidget::setTitle(const QString& title)
{
    m_title->setText(title);
}

void SalesHeaderWidget::setRegisterName(const QString& name)
{
    m_registerLabel->setText(QStringLiteral("KASA:") + name);
}

void SalesHeaderWidget::startBlinking()
{
    // Resetting the flag first means the first tick always turns the box red. Calling start() on a
    // running timer restarts it.
    m_blinkRed = false;
    m_blinkTimer->start();
}

void SalesHeaderWidget::stopBlinking()
{
    // When no blink is running, the style is left untouched, so a delete mark set by
    // setDeleteMarked survives.
    if (!m_blinkTimer->isActive())
        return;
    m_blinkTimer->stop();
    m_blinkRed = false;
    m_barcodeBox->setStyleSheet(QString());
}

bool SalesHeaderWidget::isBlinking() const
{
    return m_blinkTimer->isActive();
}

// This shares the barcode box's style sheet with blinking, so a running blink tick overwrites the
// mark.
void SalesHeaderWidget::setDeleteMarked(bool marked)
{
    m_barcodeBox->setStyleSheet(marked ? QStringLiteral("QLineEdit{background:rgb(255,0,0); color:palette(base);}")
                                   : QString());
}

void SalesHeaderWidget::setPairingStatus(const QString& text, const QColor& colour)
{
    m_pairing->setText(text);
    // A light plate behind the register's colours keeps them readable on the dark band.
    m_pairing->setStyleSheet(text.isEmpty() ? QString()
                                            : QStringLiteral("QLabel{color:%1; background:white; border-radius:4px;"
                                                             " padding:2px 8px;}")
                                                  .arg(colour.name()));
}
