// One volume press (the row "Громкость +": read the level, set it) with the on-screen display
// switched on, switched off, and not wired at all. With the display on, the press also makes
// the level's text and re-arms the time-out; the window itself is the fake's.
#include "Bench.h"

#include "app/VolumeDisplay.h"
#include "app/fake/RecordingVolumeSurface.h"

namespace kivra::bench {
namespace {

enum class Display { NotWired, Off, On };

void VolumePress(benchmark::State& state, Display mode) {
    Rig rig;
    fake::RecordingVolumeSurface surface{rig.fake.log};
    VolumeDisplay display;
    display.setSurface(&surface);
    display.setEnabled(mode == Display::On);
    if (mode != Display::NotWired)
        rig.utils.onVolumeSet = [&display](std::uint16_t level) { display.LevelSet(level, std::nullopt); };
    bool up = true;
    for (auto _ : state) {
        // Down after up keeps the level away from the top, where a step sets nothing new.
        rig.table.ProcessCommands(up ? "BUTTON_8" : "BUTTON_9");
        up = !up;
        rig.forgetRecords();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(VolumePress, display_not_wired, Display::NotWired);
BENCHMARK_CAPTURE(VolumePress, display_off, Display::Off);
BENCHMARK_CAPTURE(VolumePress, display_on, Display::On);

}  // namespace
}  // namespace kivra::bench
