#include "platform/ProfileText.h"

#include <algorithm>
#include <utility>

#include "platform/TextCodec.h"

namespace kivra {
namespace {
// A line longer than this is decoded in parts; the reader keeps only its beginning anyway.
constexpr std::size_t kLongestHeld = 1 << 16;
}  // namespace

void UnmarkedTextCheck::feed(std::string_view bytes) {
    if (start_.size() < 3) {
        const std::size_t take = std::min<std::size_t>(3 - start_.size(), bytes.size());
        start_.append(bytes.substr(0, take));
        if (start_.rfind("\xFF\xFE", 0) == 0 || start_.rfind("\xFE\xFF", 0) == 0 || start_.rfind("\xEF\xBB\xBF", 0) == 0)
            marked_ = true;
    }
    for (std::size_t i = 0; i < bytes.size() && !decided(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (pending_ > 0) {
            if (byte < low_ || byte > high_) {
                invalid_ = true;
                break;
            }
            --pending_;
            low_ = 0x80, high_ = 0xBF;
            continue;
        }
        if (byte < 0x80) continue;
        beyondAscii_ = true;
        // Shortest forms only, no surrogates, nothing beyond U+10FFFF: what Notepad writes.
        if (byte >= 0xC2 && byte <= 0xDF) pending_ = 1;
        else if (byte == 0xE0) pending_ = 2, low_ = 0xA0;
        else if (byte == 0xED) pending_ = 2, high_ = 0x9F;
        else if (byte >= 0xE1 && byte <= 0xEF) pending_ = 2;
        else if (byte == 0xF0) pending_ = 3, low_ = 0x90;
        else if (byte >= 0xF1 && byte <= 0xF3) pending_ = 3;
        else if (byte == 0xF4) pending_ = 3, high_ = 0x8F;
        else invalid_ = true;
    }
}

UnmarkedText UnmarkedTextCheck::finish() const {
    return !marked_ && !invalid_ && pending_ == 0 && beyondAscii_ ? UnmarkedText::Utf8 : UnmarkedText::Ansi;
}

ProfileTextDecoder::ProfileTextDecoder(IniReader& reader, std::function<std::string(std::string_view)> ansi,
                                       UnmarkedText unmarked)
    : ProfileTextDecoder([&reader](std::string_view text) { reader.feed(text); }, std::move(ansi), unmarked) {}

ProfileTextDecoder::ProfileTextDecoder(std::function<void(std::string_view)> sink,
                                       std::function<std::string(std::string_view)> ansi, UnmarkedText unmarked)
    : sink_(std::move(sink)), ansi_(std::move(ansi)), unmarked_(unmarked) {}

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
    if (encoding_ == Encoding::Utf8 && !markedUtf8_.validUtf8()) damaged_ = true;
    if (pendingHigh_ != 0 || !held_.empty()) damaged_ = true;  // a half pair, or an odd byte of UTF-16
}

void ProfileTextDecoder::start() {
    if (held_.rfind("\xFF\xFE", 0) == 0) {
        encoding_ = Encoding::Utf16;
        held_.erase(0, 2);
    } else if (held_.rfind("\xFE\xFF", 0) == 0) {  // Notepad's "Unicode big endian"
        encoding_ = Encoding::Utf16BigEndian;
        held_.erase(0, 2);
    } else if (held_.rfind("\xEF\xBB\xBF", 0) == 0) {
        encoding_ = Encoding::Utf8;
        held_.erase(0, 3);
    } else {
        encoding_ = unmarked_ == UnmarkedText::Utf8 ? Encoding::Utf8 : Encoding::Ansi;
    }
    decodeHeld(false);
}

void ProfileTextDecoder::decodeHeld(bool last) {
    std::size_t ready = held_.size();
    if (encoding_ == Encoding::Utf16 || encoding_ == Encoding::Utf16BigEndian) {
        const bool big = encoding_ == Encoding::Utf16BigEndian;
        ready -= ready % 2;
        // A high surrogate waits for its pair, or the two would come out as two characters.
        const std::size_t highByte = big ? ready - 2 : ready - 1;
        if (!last && ready >= 2 && (static_cast<unsigned char>(held_[highByte]) & 0xFC) == 0xD8) ready -= 2;
        std::u16string units(ready / 2, u'\0');
        for (std::size_t i = 0; i < units.size(); ++i) {
            const auto low = static_cast<unsigned char>(held_[2 * i + (big ? 1 : 0)]);
            const auto high = static_cast<unsigned char>(held_[2 * i + (big ? 0 : 1)]);
            units[i] = static_cast<char16_t>(low | high << 8);
            // A lone half of a surrogate pair is no character anyone wrote.
            const bool highHalf = (units[i] & 0xFC00) == 0xD800, lowHalf = (units[i] & 0xFC00) == 0xDC00;
            if (pendingHigh_ != 0 ? !lowHalf : lowHalf) damaged_ = true;
            pendingHigh_ = highHalf ? units[i] : 0;
        }
        sink_(Utf8FromUtf16(units));
    } else {
        // Whole lines: a line end is never part of a multi-byte character.
        if (!last && held_.size() < kLongestHeld) {
            const std::size_t end = held_.find_last_of("\r\n");
            ready = end == std::string::npos ? 0 : end + 1;
        }
        const std::string_view text = std::string_view(held_).substr(0, ready);
        if (encoding_ == Encoding::Utf8) {
            if (!markedUtf8_.decided()) markedUtf8_.feed(text);
            sink_(text);
        } else {
            if (text.find('\0') != std::string_view::npos) damaged_ = true;  // UTF-16 without its mark, or no text
            sink_(ansi_(text));
        }
    }
    held_.erase(0, ready);
}

bool ReadProfileText(const PieceReader& pieces, IniReader& reader, std::function<std::string(std::string_view)> ansi) {
    UnmarkedTextCheck check;
    if (!pieces([&check](std::string_view piece) {
            check.feed(piece);
            return !check.decided();
        }))
        return false;
    ProfileTextDecoder decoder(reader, std::move(ansi), check.finish());
    if (!pieces([&decoder](std::string_view piece) {
            decoder.feed(piece);
            return true;
        }))
        return false;
    decoder.finish();
    return true;
}

WholeText ReadWholeText(const PieceReader& pieces, std::function<std::string(std::string_view)> ansi,
                        std::size_t longestBytes) {
    WholeText whole;
    UnmarkedTextCheck check;
    std::size_t size = 0;
    if (!pieces([&](std::string_view piece) {
            size += piece.size();
            if (!check.decided()) check.feed(piece);
            return size <= longestBytes;
        }) ||
        size > longestBytes)
        return whole;
    ProfileTextDecoder decoder([&whole](std::string_view text) { whole.text.append(text); }, std::move(ansi),
                               check.finish());
    if (!pieces([&decoder](std::string_view piece) {
            decoder.feed(piece);
            return true;
        }))
        return WholeText{};
    decoder.finish();
    whole.read = true;
    whole.damaged = decoder.damaged();
    return whole;
}

}  // namespace kivra
