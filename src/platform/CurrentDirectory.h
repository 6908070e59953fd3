// The current directory kept across a file dialog. The open dialog moves it to the folder the
// user browsed, OFN_NOCHANGEDIR or not, and a program the shell starts by a bare name is
// looked for there first: a file of that name in a downloads folder would run instead.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace kivra {

class KeptCurrentDirectory {
public:
    explicit KeptCurrentDirectory(Files& files) : files_(files), folder_(files.currentDirectory()) {}
    KeptCurrentDirectory(const KeptCurrentDirectory&) = delete;
    KeptCurrentDirectory& operator=(const KeptCurrentDirectory&) = delete;
    ~KeptCurrentDirectory() {
        if (!folder_.empty() && files_.currentDirectory() != folder_) files_.setCurrentDirectory(folder_);
    }

private:
    Files& files_;
    std::string folder_;
};

}  // namespace kivra
