#include "platform/win32/Win32Files.h"

#include <windows.h>
#include <shlobj.h>

#include <algorithm>

#include "platform/win32/Handles.h"
#include "platform/win32/WideText.h"

namespace kivra::win32 {

std::string SystemErrorText(unsigned long code) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text;
    if (buffer) {
        text.assign(buffer, length);
        LocalFree(buffer);
    }
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L'.' ||
                             text.back() == L' '))
        text.pop_back();
    return Narrow(text);
}

bool Win32Files::exists(const std::string& path) {
    const DWORD attributes = GetFileAttributesW(Wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::optional<std::string> Win32Files::read(const std::string& path) {
    std::string bytes;
    if (!readPieces(path, [&bytes](std::string_view piece) {
            bytes.append(piece);
            return true;
        }))
        return std::nullopt;
    return bytes;
}

bool Win32Files::readPieces(const std::string& path, const std::function<bool(std::string_view)>& consume) {
    UniqueFile file(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::string chunk(65536, '\0');
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), chunk.data(), static_cast<DWORD>(chunk.size()), &got, nullptr)) return false;
        if (got == 0 || !consume(std::string_view(chunk.data(), got))) return true;
    }
}

bool Win32Files::remove(const std::string& path) {
    if (!path.empty() && (path.back() == '\\' || path.back() == '/'))
        return RemoveDirectoryW(Wide(path).c_str()) != FALSE || GetLastError() == ERROR_FILE_NOT_FOUND;
    return DeleteFileW(Wide(path).c_str()) != FALSE || GetLastError() == ERROR_FILE_NOT_FOUND;
}

Files::WriteError Win32Files::replaceFile(const std::string& path, const std::string& bytes) {
    const std::wstring target = Wide(path);
    const std::wstring temporary = target + L".new";
    UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    auto failure = [&](bool createFailed) {
        WriteError error;
        error.failed = true;
        error.createFailed = createFailed;
        const DWORD code = GetLastError();  // before the clean-up changes it
        error.reason = SystemErrorText(code);
        error.busy = code == ERROR_SHARING_VIOLATION || code == ERROR_LOCK_VIOLATION || code == ERROR_ACCESS_DENIED;
        file.reset();
        DeleteFileW(temporary.c_str());
        return error;
    };
    if (!file) return failure(true);

    std::size_t written = 0;
    while (written < bytes.size()) {
        const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 20));
        DWORD done = 0;
        if (!WriteFile(file.get(), bytes.data() + written, part, &done, nullptr) || done == 0)
            return failure(false);
        written += done;
    }
    if (!FlushFileBuffers(file.get())) return failure(false);
    file.reset();

    // The old file stays whole until the new one is complete. A target that cannot be
    // replaced (read-only, locked) is the same to the user as one that cannot be created.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return failure(true);
    return WriteError{};
}

std::string Win32Files::currentDirectory() {
    const DWORD length = GetCurrentDirectoryW(0, nullptr);
    if (length == 0) return {};
    std::wstring folder(length, L'\0');
    const DWORD written = GetCurrentDirectoryW(length, folder.data());
    if (written == 0 || written >= length) return {};
    folder.resize(written);
    return Narrow(folder);
}

void Win32Files::setCurrentDirectory(const std::string& folder) { SetCurrentDirectoryW(Wide(folder).c_str()); }

void Win32Files::waitBeforeRetry(std::uint32_t milliseconds) { Sleep(milliseconds); }

std::string Win32Files::executablePath() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return Narrow(path);
        }
        path.resize(path.size() * 2);
    }
}

std::string Win32Files::executableDirectory() {
    const std::string path = executablePath();
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string Win32Files::knownFolder(KnownFolder folder) {
    wchar_t* path = nullptr;
    const HRESULT result = SHGetKnownFolderPath(
        folder == KnownFolder::RoamingAppData ? FOLDERID_RoamingAppData : FOLDERID_LocalAppData, KF_FLAG_DEFAULT,
        nullptr, &path);
    std::string text;
    if (SUCCEEDED(result) && path && *path) text = Narrow(std::wstring(path)) + "\\";
    CoTaskMemFree(path);
    return text;
}

namespace {

// GetWindowsDirectory or GetSystemDirectory with a trailing separator; "" on failure.
std::string SystemFolder(UINT (WINAPI* get)(LPWSTR, UINT)) {
    wchar_t directory[MAX_PATH];
    const UINT length = get(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string text = Narrow(directory, length);
    if (text.back() != '\\') text += '\\';
    return text;
}

}  // namespace

std::string Win32Files::windowsDirectory() { return SystemFolder(GetWindowsDirectoryW); }

std::string Win32Files::systemDirectory() {
    BOOL wow64 = FALSE;
    if (IsWow64Process(GetCurrentProcess(), &wow64) && wow64) {
        const std::string windows = windowsDirectory();
        if (!windows.empty()) return windows + "Sysnative\\";
    }
    return SystemFolder(GetSystemDirectoryW);
}

// The rights on a folder are answered only by trying: a file is made and goes again at once.
bool Win32Files::canWriteIn(const std::string& folder) {
    const std::wstring probe = Wide(folder) + L"Kivra-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    const UniqueFile file(CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                      FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return static_cast<bool>(file);
}

bool Win32Files::makeFolder(const std::string& folder) {
    const std::wstring path = Wide(folder);
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    // Parents first; the per-user folder's parent exists on any real system.
    const std::size_t slash = folder.find_last_of("\\/", folder.size() >= 2 ? folder.size() - 2 : 0);
    if (slash != std::string::npos && slash > 2) makeFolder(folder.substr(0, slash + 1));
    return CreateDirectoryW(path.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS;
}

std::optional<std::uint64_t> Win32Files::modifiedTime(const std::string& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(Wide(path).c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    return (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
           data.ftLastWriteTime.dwLowDateTime;
}

std::vector<std::string> Win32Files::subfolders(const std::string& folder, std::size_t limit) {
    std::vector<std::string> names;
    WIN32_FIND_DATAW entry{};
    const UniqueFind search(FindFirstFileW((Wide(folder) + L"*").c_str(), &entry));
    if (!search) return names;
    do {
        if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
        const std::wstring name = entry.cFileName;
        if (name == L"." || name == L"..") continue;
        names.push_back(Narrow(name));
    } while (names.size() < limit && FindNextFileW(search.get(), &entry));
    return names;
}

}  // namespace kivra::win32
