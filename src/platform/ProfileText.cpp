#include "platform/ProfileText.h"

#include <utility>

#include "platform/TextCodec.h"

namespace kivra {
namespace {
// A line longer than this is decoded in parts; the reader keeps only its beginning anyway.
constexpr std::size_t kLongestHeld = 1 << 16;
}  // namespace

ProfileTextDecoder::ProfileTextDecoder(IniReader& reader, std::function<std::string(std::string_view)> ansi)
    : reader_(reader), ansi_(std::move(ansi)) {}

void ProfileTextDecoder::feed(std::string_view bytes) {
    held_.append(bytes);
    if (encoding_ != Encoding::Unknown)
        decodeHeld(false);
    else if (held_.size() >= 3)
        start();
}

void ProfileTextDecoder::finish() {
    if (encoding_ == Encoding::Unknown) start();
    decodeHeld(true);
}

void ProfileTextDecoder::start() {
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

void ProfileTextDecoder::decodeHeld(bool last) {
    std::size_t ready = held_.size();
    if (encoding_ == Encoding::Utf16) {
        ready -= ready % 2;
        // A high surrogate waits for its pair, or the two would come out as two characters.
        if (!last && ready >= 2 && (static_cast<unsigned char>(held_[ready - 1]) & 0xFC) == 0xD8) ready -= 2;
        std::u16string units(ready / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i)
            units[i] = static_cast<char16_t>(static_cast<unsigned char>(held_[2 * i]) |
                                             static_cast<unsigned char>(held_[2 * i + 1]) << 8);
        reader_.feed(Utf8FromUtf16(units));
    } else {
        // Whole lines: a line end is never part of a multi-byte character.
        if (!last && held_.size() < kLongestHeld) {
            const std::size_t end = held_.find_last_of("\r\n");
            ready = end == std::string::npos ? 0 : end + 1;
        }
        const std::string_view text = std::string_view(held_).substr(0, ready);
        if (encoding_ == Encoding::Utf8)
            reader_.feed(text);
        else
            reader_.feed(ansi_(text));
    }
    held_.erase(0, ready);
}

}  // namespace kivra
