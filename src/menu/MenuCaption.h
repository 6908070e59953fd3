// A menu caption as the pop-up menu draws it: "&" marks the next letter as the item's
// accelerator (drawn underlined), "&&" stands for one "&".
#pragma once

#include <string>

namespace kivra {

// The caption without its accelerator mark, for places that cannot underline: "Ко&мпьютер"
// reads "Компьютер", "Tom && Jerry" reads "Tom & Jerry".
std::string MenuCaptionAsDrawn(const std::string& caption);

}  // namespace kivra
