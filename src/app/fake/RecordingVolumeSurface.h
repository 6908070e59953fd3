// The on-screen volume display for the native tests and benchmarks: each showing and hiding
// goes into the fake platform's call log, as "VolumeShow(Громкость 5 %,5,skin)" and
// "VolumeHide()", and the last view is kept.
#pragma once

#include <string>

#include "app/VolumeDisplay.h"
#include "platform/fake/FakePlatform.h"

namespace kivra::fake {

class RecordingVolumeSurface : public VolumeSurface {
public:
    explicit RecordingVolumeSurface(CallLog& log) : log_(log) {}
    void show(const VolumeView& view) override {
        last = view;
        visible = true;
        log_.push_back("VolumeShow(" + view.text + "," + std::to_string(view.percent) + "," +
                       (view.colors ? "skin" : "system") + ")");
    }
    void hide() override {
        visible = false;
        log_.push_back("VolumeHide()");
    }
    // A click on the surface, as the person at the screen makes it.
    void click() {
        log_.push_back("VolumeClick()");
        if (visible && onClick) onClick();
    }
    VolumeView last;
    bool visible = false;

private:
    CallLog& log_;
};

}  // namespace kivra::fake
