// The processes behind windows: GetWindowThreadProcessId, QueryFullProcessImageName,
// EnumChildWindows and the z-order of the top-level windows.
#pragma once

#include "platform/Platform.h"

namespace kivra::win32 {

class Win32Processes : public kivra::Processes {
public:
    std::uint32_t processOf(WindowHandle window) override;
    std::string imagePath(std::uint32_t processId) override;
    std::vector<std::uint32_t> childProcesses(WindowHandle window) override;
    std::vector<TopWindow> topWindows() override;
};

}  // namespace kivra::win32
