// Whole-file reading, atomic replacement, and the folders files live in.
#pragma once

#include "platform/Platform.h"

namespace kivra::win32 {

class Win32Files : public kivra::Files {
public:
    bool exists(const std::string& path) override;
    std::optional<std::string> read(const std::string& path) override;
    bool readPieces(const std::string& path, const std::function<bool(std::string_view)>& consume) override;
    bool remove(const std::string& path) override;
    std::string executablePath() override;
    std::string executableDirectory() override;
    std::string knownFolder(KnownFolder folder) override;
    std::string windowsDirectory() override;
    std::string systemDirectory() override;
    bool canWriteIn(const std::string& folder) override;
    bool makeFolder(const std::string& folder) override;
    std::optional<std::uint64_t> modifiedTime(const std::string& path) override;
    std::vector<std::string> subfolders(const std::string& folder, std::size_t limit) override;
    std::string currentDirectory() override;
    void setCurrentDirectory(const std::string& folder) override;

protected:
    WriteError replaceFile(const std::string& path, const std::string& bytes) override;
    void waitBeforeRetry(std::uint32_t milliseconds) override;
};

// The system's text for an error code, without the trailing line end and full stop.
std::string SystemErrorText(unsigned long code);

}  // namespace kivra::win32
