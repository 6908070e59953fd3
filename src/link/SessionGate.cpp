#include "link/SessionGate.h"

namespace kivra {

void SessionGate::start(WindowHandle window) {
    session_.watch(window);
    ownsConsole_ = session_.ownsConsole();
}

void SessionGate::stop(WindowHandle window) { session_.unwatch(window); }

// Any change may have moved the console: it is asked again each time. The lock is known only
// from the notices (a session starts unlocked: the user has just signed in to start Kivra).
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
