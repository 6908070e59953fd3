// Key events as the fake keyboard (a US layout) records them: "keybd_event(vk,scan,flags)",
// with the scan code a US keyboard sends for the key, the extended flag (1) on the keys that
// carry the E0 prefix and key-up (2) on a release. Written out here, apart from the program's
// own tables, so that a wrong scan code or flag there shows.
#pragma once

#include <stdexcept>
#include <string>

namespace kivra::testing {

struct WireKey {
    int vk;
    int scan;
    bool extended;
};

inline constexpr WireKey kUsKeys[] = {
    {8, 14, false},    {9, 15, false},    {13, 28, false},   {17, 29, false},   {27, 1, false},
    {32, 57, false},   {33, 73, true},    {34, 81, true},    {35, 79, true},    {36, 71, true},
    {37, 75, true},    {38, 72, true},    {39, 77, true},    {40, 80, true},    {45, 82, true},
    {46, 83, true},    {48, 11, false},   {49, 2, false},    {55, 8, false},    {57, 10, false},
    {65, 30, false},   {67, 46, false},   {68, 32, false},   {90, 44, false},   {91, 91, true},
    {93, 93, true},    {112, 59, false},  {113, 60, false},  {115, 62, false},  {116, 63, false},
    {121, 68, false},  {123, 88, false},  {124, 100, false}, {135, 118, false}, {160, 42, false},
    {164, 56, false},  {166, 106, true},  {167, 105, true},  {168, 103, true},  {172, 50, true},
    {173, 32, true},   {174, 46, true},   {175, 48, true},   {176, 25, true},   {177, 16, true},
    {178, 36, true},   {179, 34, true},   {180, 108, true},  {181, 109, true},  {186, 39, false},
    {20, 58, false},   {107, 78, false},
};

inline const WireKey& UsKey(int vk) {
    for (const WireKey& key : kUsKeys)
        if (key.vk == vk) return key;
    throw std::invalid_argument("no US key " + std::to_string(vk) + " in the test's table");
}

inline std::string KeyDown(int vk) {
    const WireKey& key = UsKey(vk);
    return "keybd_event(" + std::to_string(vk) + "," + std::to_string(key.scan) + "," + (key.extended ? "1" : "0") + ")";
}

inline std::string KeyUp(int vk) {
    const WireKey& key = UsKey(vk);
    return "keybd_event(" + std::to_string(vk) + "," + std::to_string(key.scan) + "," + (key.extended ? "3" : "2") + ")";
}

}  // namespace kivra::testing
