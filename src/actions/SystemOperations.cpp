// Operations on the computer itself that binding rows and menu commands share: the volume
// steps, the shell's folders, the CD tray, the screen saver, the display, power and autostart.
#include <algorithm>
#include <string>
#include <utility>

#include "actions/KivraUtils.h"
#include "actions/SystemPrograms.h"
#include "toolkit/ErrorReport.h"
#include "platform/WindowsConstants.h"

namespace kivra {
namespace {

constexpr int kVolumeStep = 3275;
constexpr int kVolumeTop = 65500;  // twenty steps, not 65535

constexpr std::intptr_t kMonitorLowPower = 1;

constexpr unsigned kExitShutdownForcePowerOff = 13;  // EWX_SHUTDOWN | EWX_FORCE | EWX_POWEROFF
constexpr unsigned kExitLogoffForce = 4;             // EWX_LOGOFF | EWX_FORCE

const char* const kRunKey = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
const char* const kAutostartName = "Kivra";
const std::string kNoVolumeMixer = "Регулятор громкости не найден: нет ни SndVol.exe, ни sndvol32.exe в папке ";

std::string AsciiLower(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string Formatted(const char* pattern, const std::string& argument) {
    std::string text = pattern;
    text.replace(text.find("%s"), 2, argument);
    return text;
}

}  // namespace

bool KivraUtils::GetWaveVolume(std::uint16_t& left, std::uint16_t& right) {
    return platform_.audio.getVolume(left, right);
}

// The level told is the one set, not one read back: where the device cannot be read, that is
// the level the steps remember.
void KivraUtils::SetWaveVolume(std::uint16_t left, std::uint16_t right) {
    platform_.probe.mark("volume-set");  // the tests count the steps of a held button by it
    platform_.audio.setVolume(left, right);
    if (onVolumeSet) onVolumeSet(std::max(left, right));
}

// Both steps start from the right channel of the last successful reading: when the device
// cannot be read, the remembered value stands in, so steps still move in whole steps.
void KivraUtils::VolumeStepUp() {
    GetWaveVolume(rememberedLeft, rememberedRight);
    const int current = rememberedRight;
    const int next = kVolumeTop - current < kVolumeStep ? kVolumeTop : current + kVolumeStep;
    rememberedLeft = static_cast<std::uint16_t>(next);
    SetWaveVolume(rememberedLeft, rememberedLeft);
}

void KivraUtils::VolumeStepDown() {
    GetWaveVolume(rememberedLeft, rememberedRight);
    const int current = rememberedRight;
    const int next = current < kVolumeStep ? 0 : current - kVolumeStep;
    rememberedLeft = static_cast<std::uint16_t>(next);
    SetWaveVolume(rememberedLeft, rememberedLeft);
}

std::string KivraUtils::GetSpecialFolderPath(WindowHandle owner, int csidl) {
    return platform_.shell.specialFolderPath(owner, csidl);
}

// A folder without a file-system path gives "", which the shell gets all the same.
ShellStart KivraUtils::OpenSpecialFolder(WindowHandle owner, int csidl) {
    const std::string path = GetSpecialFolderPath(mainWindow_, csidl);
    return platform_.shell.execute(owner, std::string("open"), path, "", "", kSwShow);
}

ShellStart KivraUtils::OpenExplorer(WindowHandle owner) {
    return StartSystemProgram(owner, std::string(), "explorer.exe", "", kSwShow);
}

ShellStart KivraUtils::StartSystemProgram(WindowHandle owner, const std::optional<std::string>& verb,
                                          const std::string& name, const std::string& parameters, int showCommand) {
    std::string path = SystemProgramPath(platform_.files, name);
    if (path.empty()) path = platform_.files.windowsDirectory() + name;
    return StartFromSystemFolder(owner, verb, path, parameters, showCommand);
}

// A program that needs elevation (Task Manager, regedit for an administrator) is started by a
// 64-bit service, which cannot resolve Sysnative, a name only 32-bit programs have: that start
// fails as not found or as needing elevation. The same program by its System32 path reaches
// the service, which reads System32 as the 64-bit folder it is.
ShellStart KivraUtils::StartFromSystemFolder(WindowHandle owner, const std::optional<std::string>& verb,
                                             const std::string& path, const std::string& parameters,
                                             int showCommand) {
    const ShellStart start = platform_.shell.execute(owner, verb, path, parameters, "", showCommand);
    if (start.outcome != ShellStart::Outcome::NotFound && start.outcome != ShellStart::Outcome::ElevationRequired)
        return start;
    const std::string systemFolder = platform_.files.systemDirectory();
    const std::string windowsFolder = platform_.files.windowsDirectory();
    if (systemFolder.empty() || windowsFolder.empty() || path.compare(0, systemFolder.size(), systemFolder) != 0)
        return start;
    const std::string system32 = windowsFolder + "System32\\";
    if (AsciiLower(systemFolder) == AsciiLower(system32)) return start;  // no other name to try
    return platform_.shell.execute(owner, verb, system32 + path.substr(systemFolder.size()), parameters, "",
                                   showCommand);
}

// Windows Vista and later have SndVol.exe where XP had sndvol32.exe; started hidden it would
// not be seen at all.
void KivraUtils::OpenVolumeMixer() {
    const std::string mixer = VolumeMixerPath(platform_.files);
    if (mixer.empty()) {
        std::string folder = platform_.files.systemDirectory();
        if (!folder.empty()) folder.pop_back();
        throw KivraError(kNoVolumeMixer + folder);
    }
    StartFromSystemFolder(0, std::string(), mixer, "", kSwShowNormal);
}

// The tray state flips even when no drive moved: the next toggle always does the opposite.
void KivraUtils::ToggleCdTray(WindowHandle window) {
    platform_.mci.sendString(cdTrayOpen ? "Set cdaudio door closed wait" : "Set cdaudio door open wait", window);
    cdTrayOpen = !cdTrayOpen;
}

void KivraUtils::StartScreenSaver() {
    platform_.windows.sendMessage(applicationWindow_, kWmSysCommand, kScScreenSave, 0);
}

// The remote menu wakes the display before it pops up once this flag is set.
void KivraUtils::TurnMonitorOff() {
    platform_.windows.sendMessage(applicationWindow_, kWmSysCommand, kScMonitorPower, kMonitorLowPower);
    monitorOff = true;
}

void KivraUtils::PowerControl(int powerType) {
    platform_.power.enablePrivilege("SeShutdownPrivilege");
    switch (powerType) {
        case 0: platform_.power.exitWindows(kExitShutdownForcePowerOff); break;
        case 1: platform_.power.suspend(/*hibernate=*/false, /*force=*/true); break;
        case 2: platform_.power.exitWindows(kExitLogoffForce); break;
        case 3: platform_.power.suspend(/*hibernate=*/true, /*force=*/true); break;
        default: break;
    }
}

void KivraUtils::RunPowerCommand(int powerType, const std::function<void()>& before) {
    if (PowerCommandHeldBack()) return;
    std::function<void()> run = [this, powerType, before] {
        if (before) before();
        PowerControl(powerType);
    };
    if (confirmPowerCommand)
        confirmPowerCommand(powerType, std::move(run));
    else
        run();
}

// A standard user cannot write the machine's Run key; the user's own Run key starts the
// program at log-on just as well, so the failure is reported only when both refuse.
void KivraUtils::AddAutorun(const std::string& name, const std::string& text) {
    const RegistryWrite machine = platform_.registry.writeString(RegistryRoot::LocalMachine, kRunKey, name, text);
    if (machine == RegistryWrite::Ok) return;
    const RegistryWrite user = platform_.registry.writeString(RegistryRoot::CurrentUser, kRunKey, name, text);
    if (user == RegistryWrite::Ok) return;
    if (machine == RegistryWrite::CreateKeyFailed) throw KivraError(Formatted("Failed to create key %s", kRunKey));
    throw KivraError(Formatted("Failed to set data for '%s'", name));
}

void KivraUtils::RemoveAutorun(const std::string& name) {
    platform_.registry.deleteValue(RegistryRoot::LocalMachine, kRunKey, name);
    platform_.registry.deleteValue(RegistryRoot::CurrentUser, kRunKey, name);
}

// Windows reads the value as a command line: unquoted, "C:\Program Files\Kivra\Kivra.exe"
// could start C:\Program.exe. An earlier version's unquoted value has the same name, so ticking
// replaces it and unticking deletes it.
void KivraUtils::ApplyAutostart(bool on) {
    if (!on) return RemoveAutorun(kAutostartName);
    std::string quoted = "\"";
    quoted += platform_.files.executablePath();
    quoted += '"';
    AddAutorun(kAutostartName, quoted);
}

}  // namespace kivra
