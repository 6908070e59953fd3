// The system's programs that Kivra starts, by their full paths. Given a bare name, the shell
// looks in the current directory and beside Kivra.exe first, so a program of that name left
// there (in a Downloads folder) would run in place of the system's own.
#pragma once

#include <string>

#include "platform/Platform.h"

namespace kivra {

// A bare program name (no folder, no drive), with ".exe" when it has no extension, looked for
// in the system folder, then in the Windows directory; "" when neither holds it or the name
// is not bare.
std::string SystemProgramPath(Files& files, const std::string& name);

// The volume mixer this Windows has: SndVol.exe from Vista on, sndvol32.exe before it; ""
// when the system folder holds neither.
std::string VolumeMixerPath(Files& files);

}  // namespace kivra
