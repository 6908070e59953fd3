#include "platform/win32/Win32Shell.h"

#include <windows.h>
#include <shlobj.h>
#include <shellapi.h>

#include "platform/win32/WideText.h"

namespace kivra::win32 {
namespace {

constexpr DWORD kErrorElevationRequired = 740;  // ERROR_ELEVATION_REQUIRED, missing from older headers

// The shell's allocator, released when the look-up ends.
class ShellMalloc {
public:
    ShellMalloc() {
        if (FAILED(SHGetMalloc(&malloc_))) malloc_ = nullptr;
    }
    ShellMalloc(const ShellMalloc&) = delete;
    ShellMalloc& operator=(const ShellMalloc&) = delete;
    ~ShellMalloc() {
        if (malloc_) malloc_->Release();
    }
    IMalloc* get() const { return malloc_; }

private:
    IMalloc* malloc_ = nullptr;
};

// An item-identifier list, freed with the allocator that the shell gave out.
class IdList {
public:
    explicit IdList(IMalloc& malloc) : malloc_(malloc) {}
    IdList(const IdList&) = delete;
    IdList& operator=(const IdList&) = delete;
    ~IdList() {
        if (list_) malloc_.Free(list_);
    }
    PIDLIST_ABSOLUTE* out() { return &list_; }
    PIDLIST_ABSOLUTE get() const { return list_; }

private:
    IMalloc& malloc_;
    PIDLIST_ABSOLUTE list_ = nullptr;
};

}  // namespace

ShellStart Win32Shell::execute(WindowHandle owner, const std::optional<std::string>& verb, const std::string& file,
                               const std::string& parameters, const std::string& directory, int showCommand) {
    // A verb may be carried out by a shell extension, which is a COM object.
    com_.ensure();
    const std::wstring wideVerb = verb ? Wide(*verb) : std::wstring();
    const std::wstring wideFile = Wide(file);
    const std::wstring wideParameters = Wide(parameters);
    const std::wstring wideDirectory = Wide(directory);
    SHELLEXECUTEINFOW request{};
    request.cbSize = sizeof request;
    // The process handle names the program started, which alone is let take the foreground.
    request.fMask = SEE_MASK_NOCLOSEPROCESS;
    request.hwnd = reinterpret_cast<HWND>(owner);
    request.lpVerb = verb ? wideVerb.c_str() : nullptr;
    request.lpFile = wideFile.c_str();
    request.lpParameters = parameters.empty() ? nullptr : wideParameters.c_str();
    request.lpDirectory = directory.empty() ? nullptr : wideDirectory.c_str();
    request.nShow = showCommand;
    if (!ShellExecuteExW(&request)) {
        switch (GetLastError()) {
            case ERROR_FILE_NOT_FOUND:
            case ERROR_PATH_NOT_FOUND: return {ShellStart::Outcome::NotFound, 0};
            case kErrorElevationRequired: return {ShellStart::Outcome::ElevationRequired, 0};
            default: return {ShellStart::Outcome::Failed, 0};
        }
    }
    ShellStart started;
    if (request.hProcess) {
        started.processId = GetProcessId(request.hProcess);
        CloseHandle(request.hProcess);
    }
    return started;
}

std::string Win32Shell::specialFolderPath(WindowHandle owner, int csidl) {
    ShellMalloc malloc;
    if (!malloc.get()) return {};
    IdList list(*malloc.get());
    SHGetSpecialFolderLocation(reinterpret_cast<HWND>(owner), csidl, list.out());
    // A folder that could not be located has no path; the shell is not handed a null list.
    if (!list.get()) return {};
    wchar_t path[MAX_PATH] = {};
    if (!SHGetPathFromIDListW(list.get(), path)) return {};
    return Narrow(path);
}

}  // namespace kivra::win32
