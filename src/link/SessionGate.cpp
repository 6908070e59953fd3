#include "link/SessionGate.h"

namespace kivra {

bool SessionGate::start(WindowHandle window) {
    const bool watching = session_.watch(window);
    ownsConsole_ = session_.ownsConsole();
    locked_ = session_.locked();
    return watching;
}

bool SessionGate::watchAgain(WindowHandle window) {
    if (!session_.watch(window)) return false;
    ownsConsole_ = session_.ownsConsole();
    locked_ = session_.locked();
    return true;
}

void SessionGate::stop(WindowHandle window) { session_.unwatch(window); }

// Any change may have moved the console: it is asked again each time. The lock follows the
// notices.
bool SessionGate::changed(unsigned event) {
    const bool ownedBefore = ownsConsole_;
    const bool lockedBefore = locked_;
    if (event == static_cast<unsigned>(SessionEvent::Lock)) locked_ = true;
    if (event == static_cast<unsigned>(SessionEvent::Unlock) || event == static_cast<unsigned>(SessionEvent::Logon))
        locked_ = false;
    ownsConsole_ = session_.ownsConsole();
    return ownedBefore != ownsConsole_ || lockedBefore != locked_;
}

std::string SessionGate::reason() const {
    if (!ownsConsole_) return kNotConsoleSessionText;
    if (locked_) return kSessionLockedText;
    return {};
}

}  // namespace kivra
