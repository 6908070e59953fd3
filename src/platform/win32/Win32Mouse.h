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
};

}  // namespace kivra::win32
