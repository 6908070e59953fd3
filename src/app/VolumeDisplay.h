// The volume level on the screen. Kivra sets the endpoint volume itself, so Windows shows no
// flyout for its steps; a person three metres from the screen gets this large display instead,
// which goes by itself a moment after the last change.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "toolkit/Controls.h"
#include "toolkit/Form.h"

namespace kivra {

// What the display shows.
struct VolumeView {
    std::string text;                        // "Громкость 45 %", or "Звук выключен" at 0
    int percent = 0;                         // the bar's fill, 0 to 100
    std::optional<ui::ColorScheme> colors;   // the skin's; none: the system's colours
    std::string hint;                        // a smaller line under the bar; "" for none
};

// The window that shows a VolumeView. It never takes the focus, so the keys Kivra types keep
// reaching the focused window or the open remote menu.
class VolumeSurface {
public:
    virtual ~VolumeSurface() = default;
    // Shows the view, or updates the display already showing in place.
    virtual void show(const VolumeView& view) = 0;
    virtual void hide() = 0;
    // Set before the first showing: the surface takes mouse clicks (a click anywhere on it is
    // reported here) instead of letting them through to the window below.
    std::function<void()> onClick;
};

// The level of a channel (0 to 65535) in per cent, rounded; a level above 0 reads at least
// 1 %, since "0 %" would look like a mute that did not happen.
int VolumePercent(std::uint16_t level);
// "Громкость 45 %"; "Звук выключен" at level 0.
std::string VolumeText(std::uint16_t level);

class VolumeDisplay {
public:
    static constexpr unsigned kShowMilliseconds = 1500;

    VolumeDisplay();

    // The time-out. The form that realises it must list it among its timers; it runs only
    // while the display shows.
    ui::Timer& timer() { return timer_; }
    // Where the level is shown; null shows nothing. It must outlive its use here.
    void setSurface(VolumeSurface* surface) { surface_ = surface; }

    bool enabled() const { return enabled_; }
    // Switching off takes a display that shows away at once.
    void setEnabled(bool enabled);
    bool showing() const { return showing_; }

    // A volume operation has just set this level: show it and start the time-out afresh.
    void LevelSet(std::uint16_t level, const std::optional<ui::ColorScheme>& colors);

private:
    void Hide();

    ui::Timer timer_;
    VolumeSurface* surface_ = nullptr;
    bool enabled_ = true;
    bool showing_ = false;
};

}  // namespace kivra
