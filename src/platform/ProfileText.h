// The bytes of an INI file as the profile service reads them: UTF-16 or UTF-8 after their
// byte-order marks, else the ANSI code page. Decoded piece by piece as the file is read, so a
// reader of a large file holds a piece at a time, not the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/IniDocument.h"

namespace kivra {

class ProfileTextDecoder {
public:
    // ansi: bytes in the ANSI code page as UTF-8 (the system's conversion); it is given whole
    // lines, so a character of a multi-byte code page is never cut.
    ProfileTextDecoder(IniReader& reader, std::function<std::string(std::string_view)> ansi);
    void feed(std::string_view bytes);
    void finish();

private:
    enum class Encoding { Unknown, Utf16, Utf8, Ansi };
    void start();
    void decodeHeld(bool last);

    IniReader& reader_;
    std::function<std::string(std::string_view)> ansi_;
    Encoding encoding_ = Encoding::Unknown;
    std::string held_;  // bytes that may end inside a character, waiting for the next piece
};

}  // namespace kivra
