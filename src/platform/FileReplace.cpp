// The retry of an atomic replace. An antivirus scanning the file just written, the search
// indexer or a sync client opens it for a moment without sharing it; the replace fails with a
// sharing violation or a refused access, and succeeds a little later.
#include "platform/Platform.h"

namespace kivra {

Files::WriteError Files::writeAtomically(const std::string& path, const std::string& bytes) {
    WriteError error = replaceFile(path, bytes);
    for (int retry = 0; retry < kBusyRetries && error.failed && error.busy; ++retry) {
        waitBeforeRetry(kBusyRetryMilliseconds);
        error = replaceFile(path, bytes);
    }
    return error;
}

}  // namespace kivra
