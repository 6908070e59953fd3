// The WinLIRC link as the main window sees it: its notifications in the status bar, the
// active button, the retry timer, the port and the launch of WinLIRC at start-up.
#include "app/TForm1.h"


#include "toolkit/ErrorReport.h"

namespace kivra {
namespace {

constexpr char kBackspace = 8;

// The retry period in seconds (the field's 5 to 60, whatever is typed) as a timer interval.
unsigned RetryInterval(const ui::SpinEdit& period) { return static_cast<unsigned>(period.value()) * 1000u; }

}  // namespace

void TForm1::ClientSocket1Lookup() { sStatusBar1.setPanel(0, "Поиск WinLIRC..."); }

void TForm1::ClientSocket1Connecting() {
    platform_.probe.mark("connect-attempt");
    sStatusBar1.setPanel(0, "Подключение...");
    ArmRetryTimer();
}

// A new connection starts a new byte stream: half a line left by the old one must not be glued
// to the first line of this one.
void TForm1::ClientSocket1Connect() {
    reception_.restartStream();
    sStatusBar1.setPanel(0, "WinLIRC подключён");
    ShowLinkState(true);
}

void TForm1::ClientSocket1Disconnect() {
    sStatusBar1.setPanel(0, "WinLIRC отключён");
    ShowLinkState(false);
    ArmRetryTimer();
}

// The code alone tells a newcomer nothing: the note panel says what it means and what to do.
void TForm1::ClientSocket1Error(SocketErrorKind, int code) {
    sStatusBar1.setPanel(0, "Ошибка " + std::to_string(code));
    ShowLinkState(false, SocketErrorAdvice(code));
    ArmRetryTimer();
}

void TForm1::ShowNote(const std::string& text) { sStatusBar1.setPanel(2, text); }

// The words of an error stay until the link is up, or another error or a later note takes
// their place; a note the user asked for since is left alone.
void TForm1::ShowLinkState(bool connected, const std::string& advice) {
    const std::string tip = connected ? kTrayTipConnected : kTrayTipNotConnected;
    if (tip != trayTip_) {
        trayTip_ = tip;
        platform_.tray.setTip(handle(), kTrayIconId, trayTip_);
    }
    if (connected) {
        if (!linkAdvice_.empty() && sStatusBar1.panel(2) == linkAdvice_) ShowNote("");
        linkAdvice_.clear();
    } else if (!advice.empty()) {
        linkAdvice_ = advice;
        ShowNote(advice);
    }
}

void TForm1::ClientSocket1Read() {
    platform_.probe.mark("read-notice");
    std::string text;
    try {
        text = ClientSocket1.receiveText();
    } catch (const KivraError& error) {
        ReportLinkFailure(error.what());
        return;
    }
    platform_.probe.mark("read", text.size());
    reception_.receive(text);
}

// The caption of the active button and the check mark of the tray item always agree with the
// active flag; they are set before the link is switched, which may fail with a report.
void TForm1::ShowActiveState() {
    N2->checked = activeFlag_;
    sSpeedButton1.setCaption(activeFlag_ ? "Активен" : "Не активен");
}

// A failure of the link is reported at once, but only one report of the link is on screen at
// a time: its box runs a modal loop in which the retry timer goes on ticking, and an attempt
// that fails at once (no socket, a refused connect request) would otherwise add one box per
// retry period while the user is away. The retrying goes on quietly behind the open report,
// and the status bar still shows each attempt.
//
// While the computer sleeps and for a minute after the wake, the failures go to the status bar
// only: the link is expected to break then, and a box would wait on the TV for a mouse.
void TForm1::ReportLinkFailure(const std::string& message) {
    if (wake_.failuresQuiet()) {
        sStatusBar1.setPanel(0, message);
        return;
    }
    if (linkReportOpen_) return;
    linkReportOpen_ = true;
    struct Reopen {
        bool& open;
        ~Reopen() { open = false; }
    } reopen{linkReportOpen_};
    ReportError(message);
}

void TForm1::SetLinkActive(bool active) {
    try {
        ClientSocket1.setActive(active);
    } catch (const KivraError& error) {
        ReportLinkFailure(error.what());
    }
}

// Switched on, the link takes the port the field holds now: a port typed since the start
// needs no restart.
void TForm1::sSpeedButton1Click() {
    activeFlag_ = !activeFlag_;
    ShowActiveState();
    ArmRetryTimer();
    if (activeFlag_) ApplyPort();
    SetLinkActive(activeFlag_);
}

// A new port while the link is on: the link goes down and comes up again on it.
// An attempt starts at once when the link is down, so a user who has just started WinLIRC
// need not wait for the retry.
void TForm1::sEdit2Enter() {
    const std::uint16_t before = ClientSocket1.port();
    if (!ApplyPort()) return;
    ShowNote("Порт " + std::to_string(ClientSocket1.port()) + " применён");
    if (!activeFlag_) return;
    if (ClientSocket1.port() != before) SetLinkActive(false);
    SetLinkActive(true);
}

void TForm1::N2Click() { sSpeedButton1.click(); }

// The retry brings back a link that was lost; a link the user switched off stays off.
void TForm1::Timer1Timer() {
    if (sCheckBox5.checked() && activeFlag_ && !ClientSocket1.active()) SetLinkActive(true);
}

// Ticking the retry option starts the periodic retries (and one attempt at once); unticking
// stops them.
void TForm1::sCheckBox5Click() {
    ArmRetryTimer();
    if (sCheckBox5.checked() && activeFlag_ && !ClientSocket1.active()) SetLinkActive(true);
}

// The fields give only values within their ranges, also while a number typed beyond them
// stands in the field: a key delay of nine digits would let one key press sleep for days.
void TForm1::sSpinEdit1Change() { Timer1.setInterval(RetryInterval(sSpinEdit1)); }

void TForm1::sSpinEdit2Change() { reception_.minimumGap = sSpinEdit2.value(); }

void TForm1::sSpinEdit3Change() { utils_.keyDelay = sSpinEdit3.value(); }

void TForm1::RepeatTimingChange() {
    bindings_.repeatTiming.delay = repeatDelayEdit.value();
    bindings_.repeatTiming.period = repeatPeriodEdit.value();
}

void TForm1::LongPressChange() { reception_.setLongPress(static_cast<std::uint32_t>(longPressEdit.value())); }

bool TForm1::sEdit2KeyPress(char key) { return (key >= '0' && key <= '9') || key == kBackspace; }

void TForm1::sButton3Click() {
    if (RunFileDialog([this] { return sOpenDialog2.execute(handle()); })) sEdit1.setText(sOpenDialog2.fileName);
}

// Start-up step: launch WinLIRC if so set. Nothing waits for it; the retry finds it later.
void TForm1::StartWinLirc() {
    if (sCheckBox4.checked() && !sEdit1.text().empty())
        platform_.shell.execute(0, std::string(), sEdit1.text(), "", "", kSwHide);
}

void TForm1::SetUpRetryTimer() {
    Timer1.setInterval(RetryInterval(sSpinEdit1));
    ArmRetryTimer();
}

// The retry timer runs only while there is a lost link to bring back: a connected program in
// the tray is not woken every few seconds for nothing. An attempt under way disarms it; the
// attempt's failure or the link's loss arms it again, for a full period. The attempts after a
// wake follow the same rule, inside their window and whatever the retry option says.
void TForm1::ArmRetryTimer() {
    const bool lost = activeFlag_ && ClientSocket1.closed();
    const bool wanted = sCheckBox5.checked() && lost;
    if (Timer1.enabled() != wanted) Timer1.setEnabled(wanted);
    wake_.ArmAttempts(lost);
}

// Start-up step: the port in effect. A text that is no port keeps the port in use (8765 at
// the start); an empty field means 8765.
void TForm1::TakePort() {
    const std::string& text = sEdit2.text();
    if (text.empty()) {
        ClientSocket1.setPort(ParsePort(kDefaultPortText).port);
        return;
    }
    const PortText port = ParsePort(text);
    if (port.kind == PortText::NotAnInteger) throw KivraError("'" + text + "' is not a valid integer value");
    if (port.kind == PortText::OutOfRange)
        throw KivraError("'" + text + "' is not a valid port: a port is a number from 1 to 65535");
    ClientSocket1.setPort(port.port);
}

bool TForm1::ApplyPort() {
    return SucceedsOrReports([this] {
        TakePort();
        return true;
    });
}

}  // namespace kivra
