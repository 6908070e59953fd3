#include "menu/MenuCaption.h"

namespace kivra {

std::string MenuCaptionAsDrawn(const std::string& caption) {
    std::string drawn;
    drawn.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;  // the mark goes, the next character stays
        else if (caption[i] == '&') continue;                  // a mark at the end marks nothing
        drawn += caption[i];
    }
    return drawn;
}

}  // namespace kivra
