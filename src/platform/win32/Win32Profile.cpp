#include "platform/win32/Win32Profile.h"

#include <windows.h>

#include <string_view>

#include "platform/win32/WideText.h"

namespace kivra::win32 {

namespace {

// The profile service reads and writes 8-bit texts in the ANSI code page, so the file looks
// the same to every program on this system that uses the A functions.
std::string AnsiFromUtf8(const std::string& text) {
    const std::wstring wide = Wide(text);
    if (wide.empty()) return {};
    const int size = WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string ansi(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_ACP, 0, wide.data(), static_cast<int>(wide.size()), ansi.data(), size, nullptr,
                        nullptr);
    return ansi;
}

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

// The file's bytes as text, piece by piece: UTF-16 or UTF-8 after their byte-order marks, else
// the ANSI code page. What could be half a character at the end of a piece waits for the next.
class ProfileTextDecoder {
public:
    explicit ProfileTextDecoder(IniReader& reader) : reader_(reader) {}

    void feed(std::string_view bytes) {
        if (encoding_ == Encoding::Unknown) {
            held_.append(bytes);
            if (held_.size() < 3) return;
            start();
            return;
        }
        held_.append(bytes);
        decodeHeld(false);
    }

    void finish() {
        if (encoding_ == Encoding::Unknown) start();
        decodeHeld(true);
    }

private:
    enum class Encoding { Unknown, Utf16, Utf8, Ansi };
    // A line longer than this is decoded in parts; the reader keeps only its beginning anyway.
    static constexpr std::size_t kLongestHeld = 1 << 16;

    void start() {
        if (held_.rfind("\xFF\xFE", 0) == 0) {
            encoding_ = Encoding::Utf16;
            held_.erase(0, 2);
        } else if (held_.rfind("\xEF\xBB\xBF", 0) == 0) {
            encoding_ = Encoding::Utf8;
            held_.erase(0, 3);
        } else {
            encoding_ = Encoding::Ansi;
        }
        decodeHeld(false);
    }

    void decodeHeld(bool last) {
        std::size_t ready = held_.size();
        if (encoding_ == Encoding::Utf16) {
            ready -= ready % 2;
            // A high surrogate waits for its pair.
            if (!last && ready >= 2 && (static_cast<unsigned char>(held_[ready - 1]) & 0xFC) == 0xD8) ready -= 2;
            std::u16string units(ready / 2, u'\0');
            for (std::size_t i = 0; i < units.size(); ++i)
                units[i] = static_cast<char16_t>(static_cast<unsigned char>(held_[2 * i]) |
                                                 static_cast<unsigned char>(held_[2 * i + 1]) << 8);
            reader_.feed(Utf8FromUtf16(units));
        } else {
            // Whole lines only: a line end is never part of a multi-byte character.
            if (!last && held_.size() < kLongestHeld) {
                const std::size_t end = held_.find_last_of("\r\n");
                ready = end == std::string::npos ? 0 : end + 1;
            }
            if (encoding_ == Encoding::Utf8)
                reader_.feed(std::string_view(held_).substr(0, ready));
            else
                reader_.feed(Utf8FromAnsi(held_.data(), static_cast<int>(ready)));
        }
        held_.erase(0, ready);
    }

    IniReader& reader_;
    Encoding encoding_ = Encoding::Unknown;
    std::string held_;
};

}  // namespace

std::string Win32Profile::readString(const std::string& file, const std::string& section, const std::string& key,
                                     const std::string& fallback) {
    char value[kValueBufferSize] = {};
    const DWORD length = GetPrivateProfileStringA(AnsiFromUtf8(section).c_str(), AnsiFromUtf8(key).c_str(),
                                                  AnsiFromUtf8(fallback).c_str(), value, kValueBufferSize,
                                                  AnsiFromUtf8(file).c_str());
    return Utf8FromAnsi(value, static_cast<int>(length));
}

bool Win32Profile::writeString(const std::string& file, const std::string& section, const std::string& key,
                               const std::string& value) {
    return WritePrivateProfileStringA(AnsiFromUtf8(section).c_str(), AnsiFromUtf8(key).c_str(),
                                      AnsiFromUtf8(value).c_str(), AnsiFromUtf8(file).c_str()) != FALSE;
}

IniDocument Win32Profile::readFile(const std::string& file, const IniSelection& wanted) {
    IniReader reader(wanted);
    ProfileTextDecoder decoder(reader);
    const bool read = files_.readPieces(ProfilePath(file), [&decoder](std::string_view piece) {
        decoder.feed(piece);
        return true;
    });
    if (!read) return IniDocument();
    decoder.finish();
    return reader.finish();
}

}  // namespace kivra::win32
