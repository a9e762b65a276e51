// SPDX-License-Identifier: GPL-3.0-or-later
#include "register/register_controller.h"

#include "config/setting_text.h"
#include "register/register_bridge.h"
#include "register/register_payment_panel.h"
#include "register/register_settings.h"
#include "shell/message.h"
#include "shell/programs.h"

#include <QColor>
#include <QFileInfo>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTimer>
#include <QWidget>

namespace {

// A function-local static holds what setTimes() stores. The values are copied into the QTimers
// when a controller is constructed, so a change reaches only controllers built afterwards.
RegisterController::Times& times()
{
    static RegisterController::Times t;
    return t;
}

// Holds what setBridgeArguments() stores. It is read only in the constructor, so a controller
// already running keeps its arguments.
QStringList& bridgeArguments()
{
    static QStringList a;
    return a;
}

QTimer* makeTimer(QObject* parent, int ms, bool singleShot)
{
    auto* t = new QTimer(parent);
    t->setInterval(ms);
    t->setSingleShot(singleShot);
    return t;
}

} // namespace

void RegisterController::setTimes(const Times& t)
{
    times() = t;
}

void RegisterController::setBridgeArguments(const QStringList& arguments)
{
    bridgeArguments() = arguments;
}

// The panel is parented to the window, not to this object. It stays hidden until hostPanel() puts
// it on the stack and refresh() switches to it.
RegisterController::RegisterController(const ProgramFolder& folder, QWidget* window)
    : QObject(window), m_window(window), m_flow(folder.okcSonFisTkm(), folder.file(QStringLiteral("okcbekleyen.json"))), m_settingsPath(folder.kopruSettingIni()),
      m_bridge(new RegisterBridge(folder.dir(), this)), m_panel(new RegisterPaymentPanel(window)),
      m_connectTimer(makeTimer(this, times().connectDelayMs, true)),
      m_unlockTimer(makeTimer(this, times().unlockMs, true)),
      m_paymentTimer(makeTimer(this, times().paymentIntervalMs, false))
{
    m_panel->hide();
    // Bridge events never act directly: each goes to the flow, and apply() carries out the effects
    // the flow returns.
    connect(m_bridge, &RegisterBridge::opened, this, [this] { apply(m_flow.bridgeOpened()); });
    connect(m_bridge, &RegisterBridge::closed, this, [this] { apply(m_flow.bridgeClosed()); });
    connect(m_bridge, &RegisterBridge::messageReceived, this,
            [this](const QString& text) { apply(m_flow.receiveMessage(text)); });
    connect(m_connectTimer, &QTimer::timeout, this, &RegisterController::connectRegister);
    // unlockWindow() returns no effects, so refresh() is called here to show the changed view and
    // to stop the timer if nothing is pending.
    connect(m_unlockTimer, &QTimer::timeout, this, [this] {
        m_flow.unlockWindow();
        refresh();
    });
    connect(m_paymentTimer, &QTimer::timeout, this, [this] { apply(m_flow.pollPayment()); });

    connect(m_panel, &RegisterPaymentPanel::commandClicked, this, &RegisterController::runCommand);
    connect(m_panel, &RegisterPaymentPanel::cancelPaymentClicked, this,
            [this] { apply(m_flow.cancelPayment(m_panel->selectedPayment())); });
    connect(m_panel, &RegisterPaymentPanel::cancelReceiptClicked, this, [this] { apply(m_flow.pressEscape()); });
    connect(m_panel, &RegisterPaymentPanel::logClicked, this, [this] {
        m_flow.toggleLog();
        refresh();
    });
    // Only the flow's amount is updated and no refresh() follows, so the panel is not redrawn from
    // the view on each keystroke.
    connect(m_panel, &RegisterPaymentPanel::amountEdited, this, [this](int field, const QString& text) {
        m_flow.setAmount(field, text);
    });

    // The folder's own copy serves the folder it lies in; the installed
    // simulator is told which folder it serves.
    const Programs::Helper bridge =
        Programs::findHelper(QFileInfo(RegisterBridge::programPath(folder.dir())).fileName(), folder.dir());
    // When no helper is found the path is empty. RegisterBridge::launch() then returns at once,
    // and open() finds no process to reach.
    m_program = bridge.path;
    QStringList arguments = bridgeArguments();
    // A helper outside the folder gets "--klasor" and the folder, after any test arguments.
    if (!bridge.path.isEmpty() && !bridge.inFolder)
        arguments << QStringLiteral("--klasor") << folder.dir();
    m_bridge->setProgramArguments(arguments);
    m_bridge->start(m_program);
    // This is single-shot: connectRegister() runs once, connectDelayMs after construction. Later
    // attempts come from Ctrl+X or the button.
    m_connectTimer->start();
}

RegisterController::~RegisterController()
{
    // The window's widgets may be gone already: nothing is shown any more.
    m_bridge->disconnect(this);
    m_bridge->close();
}

QWidget* RegisterController::hostPanel(QWidget* tabArea)
{
    // Stack index 0 is the tab area and index 1 is the scrolling panel; refresh() picks the index
    // from the view's open flag.
    m_stack = new QStackedWidget(m_window);
    m_tabArea = tabArea;
    m_stack->addWidget(tabArea);
    // The panel is wider than a small screen: it scrolls there rather than
    // widening the window past the screen.
    auto* panelArea = new QScrollArea(m_stack);
    panelArea->setFrameShape(QFrame::NoFrame);
    panelArea->setWidgetResizable(true);
    panelArea->setWidget(m_panel);
    m_stack->addWidget(panelArea);
    m_stack->setCurrentWidget(tabArea);
    return m_stack;
}

bool RegisterController::returnsThroughRegister() const
{
    // The settings file is read on every call, so a changed giderp takes effect without a restart.
    return m_flow.paired() && isOn(RegisterSettings::read(m_settingsPath).giderp);
}

void RegisterController::describeKeys(KeyContext& context) const
{
    m_flow.describeKeys(context);
}

std::optional<SentReceiptJournal::Entry> RegisterController::restoreSentSale()
{
    const std::optional<SentReceiptJournal::Entry> entry = m_flow.journal().read();
    if (entry) {
        // A paid one is recorded by recordPaidSale(), once the window stands.
        m_flow.restoreSentSale(*entry);
        refresh();
    }
    return entry;
}

void RegisterController::recordPaidSale()
{
    // Outside the Paid phase nothing happens. In it, the held sale goes through openSale() again
    // and apply() carries out the effects the flow returns for it.
    if (m_flow.phase() == RegisterPhase::Paid)
        apply(m_flow.openSale(m_flow.heldSale()));
}

void RegisterController::recorded()
{
    m_flow.recorded();
    refresh();
}

void RegisterController::restartBridge()
{
    m_bridge->start(m_program); // nothing happens while it runs
}

void RegisterController::connectRegister()
{
    // The effects are taken before the unlock timer starts, and applied after it, so the
    // register's full unlock time counts from this attempt.
    const RegisterEffects effects = m_flow.connectRegister(RegisterSettings::read(m_settingsPath));
    if (m_flow.unlockPending())
        m_unlockTimer->start(); // a new try gives the register the whole time again
    apply(effects);
}

void RegisterController::writeLastReceipt(const RegisterSale& sale)
{
    // The write result is not checked; a failed write leaves the caller's sale going on
    // unaffected.
    m_flow.lastReceipt().write(sale.lines, sale.caption, sale.grandTotal);
}

void RegisterController::storePaymentKind(const QString& kind)
{
    m_flow.lastReceipt().writePaymentKind(kind);
}

void RegisterController::openSale(const RegisterSale& sale)
{
    apply(m_flow.openSale(sale));
}

void RegisterController::openReturn(const RegisterSale& sale)
{
    apply(m_flow.openReturn(sale));
}

void RegisterController::runCommand(SalesCommand command)
{
    switch (command) {
    case SalesCommand::CancelRegisterReceipt: apply(m_flow.pressEscape()); break;
    // The signal is emitted after apply(), so the view has been refreshed before the window opens
    // its record-type dialog.
    case SalesCommand::PayCash: {
        const RegisterEffects effects = m_flow.payWithoutRegister();
        apply(effects);
        if (effects.recordWithoutRegister)
            emit recordWithoutRegisterRequested();
        break;
    }
    case SalesCommand::PosSale: apply(m_flow.sendSale()); break;
    // choosePayment() returns no effects, so the view is refreshed directly.
    case SalesCommand::PosCash: m_flow.choosePayment(RegisterPayment::Cash); refresh(); break;
    case SalesCommand::Bank1: m_flow.choosePayment(RegisterPayment::Card1); refresh(); break;
    case SalesCommand::Bank2: m_flow.choosePayment(RegisterPayment::Card2); refresh(); break;
    case SalesCommand::Bank3: m_flow.choosePayment(RegisterPayment::Card3); refresh(); break;
    case SalesCommand::PayReturn: apply(m_flow.payReturn()); break;
    default: break;
    }
}

void RegisterController::finishWithoutRegister(const QString& choice)
{
    m_flow.finishWithoutRegister(choice);
    refresh();
}

void RegisterController::resendLastReceipt()
{
    const RegisterEffects effects = m_flow.resendLastReceipt();
    apply(effects);
    // A question blocks in a Yes/No box; only Yes reaches confirmResend(), and No sends nothing
    // more.
    if (!effects.question.isEmpty() && showMessage(effects.question, MsgTitle::Onay, MsgIcon::Warning, MsgButtons::YesNo))
        apply(m_flow.confirmResend());
}

void RegisterController::apply(const RegisterEffects& effects)
{
    // In the order the flow gives: sends, opening the link, boxes, recording.
    for (const QString& text : effects.send)
        m_bridge->send(text);
    // Texts are sent before the link is opened, so they go out only on a link that is already up.
    // A text sent with no link goes nowhere.
    if (effects.openBridge)
        m_bridge->open();
    // The panel and the header say what a box is about before it shows; the
    // register speaks when it likes: its boxes never take the keys of a scan.
    if (!effects.errorText.isEmpty() || !effects.alertText.isEmpty())
        refresh();
    if (!effects.errorText.isEmpty())
        showNotice(QStringLiteral("Hata"), effects.errorText, MsgIcon::Error);
    if (!effects.alertText.isEmpty())
        showNotice(QString(), effects.alertText, MsgIcon::Warning);
    if (effects.record) {
        emit recordRequested(*effects.record);
        // cashSalePaid carries only cash sales, never returns, with both amounts converted to
        // kuruş.
        if (effects.record->paidInCash && !effects.record->asReturn)
            emit cashSalePaid(effects.record->total.kurus(), effects.record->paid.kurus());
    }
    // This refresh follows the boxes, so once they close the view matches the flow's state.
    refresh();
}

void RegisterController::refresh()
{
    const RegisterPanelView& v = m_flow.view();
    m_panel->showView(v);
    if (m_stack)
        m_stack->setCurrentIndex(v.open ? 1 : 0);
    // m_shownEnabled starts true, like a new window, so setEnabled and windowEnabled() happen only
    // when the state changes. windowEnabled() fires only while the panel is shut.
    if (v.windowEnabled != m_shownEnabled) {
        m_shownEnabled = v.windowEnabled;
        m_window->setEnabled(v.windowEnabled);
        if (v.windowEnabled && !v.open)
            emit windowEnabled();
    }
    if (!m_flow.unlockPending())
        m_unlockTimer->stop();
    // The isActive() test matters because QTimer::start() restarts a running timer; calling it on
    // every refresh would keep pushing the next poll back.
    if (m_flow.paymentPolling() && !m_paymentTimer->isActive())
        m_paymentTimer->start();
    else if (!m_flow.paymentPolling())
        m_paymentTimer->stop();
    // The colour and text are sent only when the text changes. The cached text starts empty, so
    // the first non-empty text is always shown.
    if (v.pairingText != m_shownPairing) {
        m_shownPairing = v.pairingText;
        const Rgb c = rgbOf(v.pairingColour);
        emit pairingShown(v.pairingText, QColor(c.red, c.green, c.blue));
    }
    // panelClosed() fires once, on the change from open to shut, not on every refresh of a shut
    // panel.
    const bool closing = m_shownOpen && !v.open;
    m_shownOpen = v.open;
    if (closing)
        emit panelClosed();
}
