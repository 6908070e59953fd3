// The entry's first step: one Kivra per logon session.
#pragma once

namespace kivra::win32 {

// True when this start is the session's one instance and goes on. False when another instance
// runs: its window has been shown (once it exists) and this start must end at once.
bool TakeTheSession();

}  // namespace kivra::win32
