// Streams of WinLIRC lines of held and tapped buttons, for the tests that drive them through
// the reception into the binding table.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivra::testing {

struct Sent {
    std::uint32_t at;  // ms after the start of the stream
    std::string button;
    unsigned count;    // the repeat count, sent in hexadecimal
};

// A button held for `lines` lines, one every `interval` ms, counting up from 0 (or always 0).
inline std::vector<Sent> Held(const std::string& button, int lines, std::uint32_t from = 0, bool counting = true,
                              std::uint32_t interval = 110) {
    std::vector<Sent> stream;
    for (int i = 0; i < lines; ++i)
        stream.push_back({from + static_cast<std::uint32_t>(i) * interval, button, counting ? static_cast<unsigned>(i) : 0u});
    return stream;
}

inline std::vector<Sent> operator+(std::vector<Sent> a, const std::vector<Sent>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

using Times = std::vector<std::uint32_t>;

}  // namespace kivra::testing
