#include "app/VolumeDisplay.h"

namespace kivra {
namespace {
constexpr int kFullLevel = 65535;
}  // namespace

int VolumePercent(std::uint16_t level) {
    const int percent = (level * 100 + kFullLevel / 2) / kFullLevel;
    return level > 0 && percent == 0 ? 1 : percent;
}

std::string VolumeText(std::uint16_t level) {
    if (level == 0) return "Звук выключен";
    return "Громкость " + std::to_string(VolumePercent(level)) + " %";
}

VolumeDisplay::VolumeDisplay() {
    // Nothing runs while the display is hidden: the timer is armed only when it shows.
    timer_.setEnabled(false);
    timer_.setInterval(kShowMilliseconds);
    timer_.onTimer = [this] { Hide(); };
}

void VolumeDisplay::setEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled_) Hide();
}

void VolumeDisplay::LevelSet(std::uint16_t level, const std::optional<ui::ColorScheme>& colors) {
    if (!enabled_ || !surface_) return;
    surface_->show(VolumeView{VolumeText(level), VolumePercent(level), colors, ""});
    showing_ = true;
    timer_.setEnabled(true);  // re-arming restarts the period
}

void VolumeDisplay::Hide() {
    timer_.setEnabled(false);
    if (!showing_) return;
    showing_ = false;
    if (surface_) surface_->hide();
}

}  // namespace kivra
