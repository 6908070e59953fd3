// Synthetic mouse input through user32.
#pragma once

#include "platform/Platform.h"

namespace kivra::win32 {

class Win32Mouse : public kivra::Mouse {
public:
    void moveBy(int dx, int dy) override;
    void button(MouseButton button, bool down) override;
    void wheel(int delta) override;
    unsigned pointerDpi() override;

private:
    bool moved_ = false;
    Point stuck_;   // where the system reported the pointer when a move began from it
    Point went_;    // where the last move went
};

}  // namespace kivra::win32
