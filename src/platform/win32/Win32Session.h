// The console session: whether this process's session has it, and notice of its changes.
#pragma once

#include "platform/Platform.h"

namespace kivra::win32 {

class Win32ConsoleSession : public kivra::ConsoleSession {
public:
    bool watch(WindowHandle window) override;
    void unwatch(WindowHandle window) override;
    bool locked() override;
    bool ownsConsole() override;
};

}  // namespace kivra::win32
