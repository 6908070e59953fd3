// What a held button does to a row of the binding table. Every action and key row has one of
// three behaviours, shown in the table's column 2 under "При удержании":
//   Once   "Один раз":  the first line of a press runs the row; its repeats never do;
//   Repeat "Повторять": the first line runs it at once; held, it runs again after the repeat
//                       delay and then every repeat period, each run on a repeat line, so it
//                       never runs faster than the repeats arrive and stops with the last one;
//   Gap    "По паузе":  the minimum gap alone decides, as in earlier versions.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "link/PressDetection.h"

namespace kivra {

enum class HoldBehaviour { Once, Repeat, Gap };

inline constexpr char kHoldHeader[] = " При удержании";

// The text of column 2 and of the context menu's items.
const char* HoldCaption(HoldBehaviour hold);
// Column 2's text back; any other text (a category row's empty cell) reads as Gap.
HoldBehaviour HoldFromCaption(const std::string& caption);

// One word per row in the hold file; std::nullopt for a line that is no such word.
const char* HoldFileWord(HoldBehaviour hold);
std::optional<HoldBehaviour> HoldFromFileWord(std::string_view word);

// A first start without binding files: the volume steps and the user key rows repeat, every
// other action acts once per press.
HoldBehaviour FirstStartHold(int row);

struct RepeatTiming {
    static constexpr int kDefaultDelay = 400, kMinDelay = 100, kMaxDelay = 2000;   // ms
    // Remotes repeat every 108-114 ms, and GetTickCount measures that in 15.6 ms steps, as 94 ms
    // at the least: a period below it runs on every repeat line after the delay, a steady step.
    // Earlier versions had 120, just above the interval, which skipped about every fifth repeat.
    static constexpr int kDefaultPeriod = 90, kMinPeriod = 30, kMaxPeriod = 1000;  // ms
    static constexpr int kOldDefaultPeriod = 120;
    int delay = kDefaultDelay;    // from the press to the first repeated run
    int period = kDefaultPeriod;  // between repeated runs
};

// The period read back from Kivra.ini. A file written before the default changed (it has no
// `revised` mark) that holds the old default gets the new one; any other value is the user's.
int RepeatPeriodFromSettings(int stored, bool revised);

// When the rows on Repeat run again during one press. No timer: a run happens only on a repeat
// line that arrives at or after its due time, so the runs end the moment the repeats end, and
// a period shorter than the remote's repeat interval gives one run per repeat line.
class RepeatSchedule {
public:
    // Called once for every line that reaches the table; true when Repeat rows run on it.
    bool runsOn(const ButtonLine& line, const RepeatTiming& timing);

private:
    bool holding_ = false;
    std::uint32_t due_ = 0;
};

// Whether a row with this behaviour runs on the line; repeatDue comes from RepeatSchedule.
bool HoldRuns(HoldBehaviour hold, const ButtonLine& line, bool repeatDue);

}  // namespace kivra
