// The bytes of an INI file as the profile service reads them: UTF-16 (little- or big-endian)
// or UTF-8 after their byte-order marks; without a mark, UTF-8 when the bytes are valid UTF-8 and hold a character
// beyond ASCII (Notepad saves so), else the ANSI code page. Decoded piece by piece as the file
// is read, so a reader of a large file holds a piece at a time, not the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/IniDocument.h"

namespace kivra {

// What a file without a byte-order mark is read as.
enum class UnmarkedText { Ansi, Utf8 };

// Which one a file is, known only at its end: a CP1251 file may open with lines of plain
// ASCII, and its first Cyrillic letter may come last. So the file is checked in a first pass
// that keeps a few bytes of state, and decoded in a second.
class UnmarkedTextCheck {
public:
    void feed(std::string_view bytes);
    // The rest of the file cannot change the answer: it has a mark, or bytes that are no UTF-8.
    bool decided() const { return marked_ || invalid_; }
    UnmarkedText finish() const;
    // Fed text without a mark: whether it is whole, valid UTF-8.
    bool validUtf8() const { return !invalid_ && pending_ == 0; }

private:
    std::string start_;      // the first bytes, until a mark can be told
    bool marked_ = false;
    bool invalid_ = false;
    bool beyondAscii_ = false;
    int pending_ = 0;           // continuation bytes still expected
    unsigned char low_ = 0x80;  // the range the next continuation byte must be in
    unsigned char high_ = 0xBF;
};

class ProfileTextDecoder {
public:
    // ansi: bytes in the ANSI code page as UTF-8 (the system's conversion); it is given whole
    // lines, so a character of a multi-byte code page is never cut. unmarked: what a file
    // without a byte-order mark is (UnmarkedTextCheck tells).
    ProfileTextDecoder(IniReader& reader, std::function<std::string(std::string_view)> ansi,
                       UnmarkedText unmarked = UnmarkedText::Ansi);
    // The same, handing the decoded text (UTF-8) to sink.
    ProfileTextDecoder(std::function<void(std::string_view)> sink, std::function<std::string(std::string_view)> ansi,
                       UnmarkedText unmarked = UnmarkedText::Ansi);
    void feed(std::string_view bytes);
    void finish();
    // After finish: the bytes did not decode cleanly (UTF-8 after its mark that is not UTF-8,
    // UTF-16 of an odd length or with a lone half of a pair, a NUL in 8-bit text), so the text
    // handed out is not what the file's writer meant.
    bool damaged() const { return damaged_; }

private:
    enum class Encoding { Unknown, Utf16, Utf16BigEndian, Utf8, Ansi };
    void start();
    void decodeHeld(bool last);

    std::function<void(std::string_view)> sink_;
    std::function<std::string(std::string_view)> ansi_;
    UnmarkedText unmarked_;
    Encoding encoding_ = Encoding::Unknown;
    std::string held_;  // bytes that may end inside a character, waiting for the next piece
    UnmarkedTextCheck markedUtf8_;  // the text after a UTF-8 mark, checked as it goes
    bool damaged_ = false;
    char16_t pendingHigh_ = 0;  // a high surrogate at the end of the last piece
};

// Hands the file's pieces to consume until it returns false; false when the file cannot be read.
using PieceReader = std::function<bool(const std::function<bool(std::string_view)>& consume)>;

// Reads a whole INI file into reader, in two passes over its pieces: the check, then the
// decoding. false when the file cannot be read.
bool ReadProfileText(const PieceReader& pieces, IniReader& reader, std::function<std::string(std::string_view)> ansi);

// A whole file's text, decoded the same way, for a reader that keeps every line of it.
struct WholeText {
    bool read = false;      // false: the file could not be read, or is longer than asked
    bool damaged = false;   // see ProfileTextDecoder::damaged
    std::string text;       // UTF-8
};
WholeText ReadWholeText(const PieceReader& pieces, std::function<std::string(std::string_view)> ansi,
                        std::size_t longestBytes);

}  // namespace kivra
