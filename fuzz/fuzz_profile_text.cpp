// The reading of an INI file's bytes: its encoding chosen once for the whole file, then decoded
// piece by piece.
// Properties:
//   - wherever the pieces end, the file reads the same as when it is read in one piece;
//   - a file without a byte-order mark reads as UTF-8 exactly when its bytes are strict UTF-8
//     with a character beyond ASCII: then its values are its own bytes;
//   - a file with the UTF-8 mark reads as the bytes after the mark.
// Input: one byte (the piece size - 1), then the file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/IniDocument.h"
#include "platform/ProfileText.h"
#include "platform/TextCodec.h"

#include "FuzzSupport.h"

namespace {

using kivra::fuzzing::Check;

std::string Read(std::string_view bytes, std::size_t pieceSize) {
    kivra::IniReader reader;
    const kivra::PieceReader pieces = [&](const std::function<bool(std::string_view)>& consume) {
        for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
            if (!consume(bytes.substr(at, pieceSize))) break;
        return true;
    };
    Check(kivra::ReadProfileText(pieces, reader, [](std::string_view ansi) {
        return kivra::Utf8FromCp1251(std::string(ansi));
    }));
    return reader.finish().text();
}

// Strict UTF-8 as Notepad writes it: shortest forms, no surrogates, at most U+10FFFF.
bool NotepadUtf8(std::string_view text, bool& beyondAscii) {
    beyondAscii = false;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t extra;
        char32_t c;
        if (lead < 0x80) extra = 0, c = lead;
        else if (lead >= 0xC2 && lead < 0xE0) extra = 1, c = lead & 0x1F;
        else if (lead >= 0xE0 && lead < 0xF0) extra = 2, c = lead & 0x0F;
        else if (lead >= 0xF0 && lead < 0xF5) extra = 3, c = lead & 0x07;
        else return false;
        if (text.size() - i <= extra) return false;
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            c = (c << 6) | (next & 0x3F);
        }
        if ((extra == 2 && (c < 0x800 || (c >= 0xD800 && c < 0xE000))) || (extra == 3 && (c < 0x10000 || c > 0x10FFFF)))
            return false;
        beyondAscii = beyondAscii || extra > 0;
        i += extra + 1;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t pieceSize = data[0] + 1u;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string whole = Read(bytes, bytes.size() + 1);
    Check(Read(bytes, pieceSize) == whole);

    const bool marked = bytes.substr(0, 2) == "\xFF\xFE" || bytes.substr(0, 3) == "\xEF\xBB\xBF";
    bool beyondAscii = false;
    if (!marked && NotepadUtf8(bytes, beyondAscii) && beyondAscii) {
        kivra::IniReader raw;
        raw.feed(bytes);
        Check(raw.finish().text() == whole);
    }
    if (bytes.substr(0, 3) == "\xEF\xBB\xBF") {
        kivra::IniReader raw;
        raw.feed(bytes.substr(3));
        Check(raw.finish().text() == whole);
    }
    return 0;
}
