// Which session's Kivra acts on the remote. With fast user switching or a remote desktop each
// signed-in user may run Kivra, and every instance is a client of the one WinLIRC: only the
// instance of the session that has the console acts on the lines; the others keep their link
// and ignore them. While the session is locked the secure desktop is in front, which keys and
// the menu cannot reach: they are held back, the other actions run.
#pragma once

#include <string>

#include "platform/Platform.h"
#include "platform/WindowsConstants.h"

namespace kivra {

// The events the wParam of WM_WTSSESSION_CHANGE carries (WTS_*).
enum class SessionEvent : unsigned {
    ConsoleConnect = 1,
    ConsoleDisconnect = 2,
    RemoteConnect = 3,
    RemoteDisconnect = 4,
    Logon = 5,
    Logoff = 6,
    Lock = 7,
    Unlock = 8,
};

inline constexpr char kNotConsoleSessionText[] = "Сеанс не у консоли: пульт не обрабатывается";
inline constexpr char kSessionLockedText[] = "Сеанс заблокирован: клавиши и меню не отправляются";

class SessionGate {
public:
    explicit SessionGate(ConsoleSession& session) : session_(session) {}
    // Asks whose the console is and whether the session is locked (a restart after an update
    // may come while it is), and watches the session's changes through the window. false when
    // the watch is refused for now (early at log-on): watchAgain, until it is accepted.
    bool start(WindowHandle window);
    // Another attempt; once accepted, the console and the lock are asked again, since their
    // notices were missed meanwhile. true when the session is watched now.
    bool watchAgain(WindowHandle window);
    void stop(WindowHandle window);
    // A WM_WTSSESSION_CHANGE event; true when what the gate lets through has changed.
    bool changed(unsigned event);

    // Lines from WinLIRC are acted on (this session has the console).
    bool linesAct() const { return ownsConsole_; }
    // Keys typed and the remote menu reach the user's desktop (not locked, and on the console).
    bool keysReachDesktop() const { return ownsConsole_ && !locked_; }
    // Why remote buttons are not acted on (or only in part); "" when they are.
    std::string reason() const;

private:
    ConsoleSession& session_;
    bool ownsConsole_ = true;
    bool locked_ = false;
};

}  // namespace kivra
