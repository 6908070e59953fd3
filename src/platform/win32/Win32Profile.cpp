#include "platform/win32/Win32Profile.h"

#include <windows.h>

#include <string_view>

#include "platform/ProfileText.h"
#include "platform/win32/WideText.h"

namespace kivra::win32 {

namespace {

std::string Utf8FromAnsi(const char* text, int length) {
    if (length <= 0) return {};
    const int size = MultiByteToWideChar(CP_ACP, 0, text, length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(CP_ACP, 0, text, length, wide.data(), size);
    return Narrow(wide);
}

constexpr DWORD kValueBufferSize = 2048;

// Where the service looks for a file: a name without any path in the Windows directory.
std::string ProfilePath(const std::string& file) {
    if (file.find_first_of("\\/:") != std::string::npos) return file;
    wchar_t directory[MAX_PATH];
    const UINT length = GetWindowsDirectoryW(directory, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return file;
    return Narrow(directory, length) + "\\" + file;
}

}  // namespace

// Through the W functions, so the path may hold any character (a user name outside the ANSI
// code page); a file without a byte-order mark stays in the ANSI code page all the same.
std::string Win32Profile::readString(const std::string& file, const std::string& section, const std::string& key,
                                     const std::string& fallback) {
    wchar_t value[kValueBufferSize] = {};
    const DWORD length = GetPrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(fallback).c_str(),
                                                  value, kValueBufferSize, Wide(file).c_str());
    return Narrow(value, length);
}

bool Win32Profile::writeString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& value) {
    return WritePrivateProfileStringW(Wide(section).c_str(), Wide(key).c_str(), Wide(value).c_str(),
                                      Wide(file).c_str()) != FALSE;
}

IniDocument Win32Profile::readFile(const std::string& file, const IniSelection& wanted) {
    IniReader reader(wanted);
    const std::string path = ProfilePath(file);
    const bool read = ReadProfileText(
        [this, &path](const std::function<bool(std::string_view)>& consume) { return files_.readPieces(path, consume); },
        reader, [](std::string_view ansi) { return Utf8FromAnsi(ansi.data(), static_cast<int>(ansi.size())); });
    if (!read) return IniDocument();
    return reader.finish();
}

Profile::FileText Win32Profile::readText(const std::string& file, std::size_t longestBytes) {
    const std::string path = ProfilePath(file);
    if (!files_.exists(path)) return {};
    const WholeText whole = ReadWholeText(
        [this, &path](const std::function<bool(std::string_view)>& consume) { return files_.readPieces(path, consume); },
        [](std::string_view ansi) { return Utf8FromAnsi(ansi.data(), static_cast<int>(ansi.size())); }, longestBytes);
    if (!whole.read) return FileText{FileText::State::Unreadable, {}};
    return FileText{whole.damaged ? FileText::State::Undecodable : FileText::State::Read, whole.text};
}

}  // namespace kivra::win32
