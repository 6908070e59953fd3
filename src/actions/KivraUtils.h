// Operations on the system: keyboard emulation and the system operations that the binding
// table and the menu commands share, with the small process-wide state they keep.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "actions/KeyCombination.h"
#include "platform/Platform.h"

namespace kivra {

class KivraUtils {
public:
    // applicationWindow: the program's taskbar window, which receives the screen-saver and
    // display commands. It may be set later, once the window exists.
    explicit KivraUtils(Platform& platform) : platform_(platform) {}

    Platform& platform() { return platform_; }
    void setApplicationWindow(WindowHandle window) { applicationWindow_ = window; }
    WindowHandle applicationWindow() const { return applicationWindow_; }
    // mainWindow: the main window, which every special-folder look-up names as its owner.
    void setMainWindow(WindowHandle window) { mainWindow_ = window; }
    WindowHandle mainWindow() const { return mainWindow_; }

    // --- Keyboard and mouse (actions/Keyboard.cpp) -------------------------------------
    int keyDelay = 100;  // milliseconds, read afresh at every PressKey
    void PressKey(std::uint8_t virtualKey);  // press, release, then the key delay
    // Each key goes with its own scan code and, for an extended key, the extended flag.
    void KeyDown(std::uint8_t virtualKey);
    void KeyUp(std::uint8_t virtualKey);
    // Types the key or does the mouse action that the text names, with its modifiers held;
    // false, having sent nothing, when the text names none (KeyCombination.h).
    bool SendKeyCombination(const std::string& text);
    // The mouse action, then the key delay, as PressKey does for a key. A move's step grows
    // with the time the remote button being handled has been held.
    void PointerDo(PointerAction action);

    // While a line of a remote button is handled (the rows bound to it run): the button went
    // down at its first line, so how long it has been held is known to the mouse steps.
    // Outside such a line (a menu item, a click) a step is a press's first step.
    class ButtonLineScope {
    public:
        ButtonLineScope(KivraUtils& utils, std::uint32_t at, bool newPress);
        ~ButtonLineScope();
        ButtonLineScope(const ButtonLineScope&) = delete;
        ButtonLineScope& operator=(const ButtonLineScope&) = delete;

    private:
        KivraUtils& utils_;
    };

    // --- System operations (actions/SystemOperations.cpp) -------------------------------
    bool GetWaveVolume(std::uint16_t& left, std::uint16_t& right);
    // Every volume the steps and the mute set goes through here, and then to onVolumeSet.
    void SetWaveVolume(std::uint16_t left, std::uint16_t right);
    void VolumeStepUp();
    void VolumeStepDown();
    std::string GetSpecialFolderPath(WindowHandle owner, int csidl);
    ShellStart OpenSpecialFolder(WindowHandle owner, int csidl);
    ShellStart OpenExplorer(WindowHandle owner);
    // Starts one of the system's programs by its full path (actions/SystemPrograms.h); one the
    // system folders lack is named in the Windows directory all the same, so the shell says
    // it is missing rather than finding one beside Kivra.exe.
    ShellStart StartSystemProgram(WindowHandle owner, const std::optional<std::string>& verb, const std::string& name,
                                  const std::string& parameters, int showCommand);
    // Starts a program by its path; one in the system folder that the shell cannot start
    // there (Sysnative, for an elevated start) is started once more by its System32 path.
    ShellStart StartFromSystemFolder(WindowHandle owner, const std::optional<std::string>& verb,
                                     const std::string& path, const std::string& parameters, int showCommand);
    // "Регулятор громкости": the system's volume mixer, shown. KivraError when this Windows
    // has none.
    void OpenVolumeMixer();
    void ToggleCdTray(WindowHandle window);
    void StartScreenSaver();
    void TurnMonitorOff();
    void PowerControl(int powerType);
    // Asked by the binding row and the menu command that power the computer off, put it to
    // sleep or log off, before they run; true holds the command back (the asker has told the
    // user why). Unset: nothing is held back.
    std::function<bool()> holdPowerCommand;
    bool PowerCommandHeldBack() { return holdPowerCommand && holdPowerCommand(); }
    // The way the binding row and the menu command run a power type: held back as above, else
    // handed to confirmPowerCommand (the countdown), which runs it later or never; unset, it
    // runs at once. before: what must happen first (row 14 saves the settings); when it
    // throws, the computer stays on.
    void RunPowerCommand(int powerType, const std::function<void()>& before = nullptr);
    std::function<void(int powerType, std::function<void()> run)> confirmPowerCommand;
    // Writes the value under HKEY_LOCAL_MACHINE, or under HKEY_CURRENT_USER where the machine
    // key is closed to this user. Only when both fail: KivraError "Failed to create key %s" /
    // "Failed to set data for '%s'". RemoveAutorun deletes from both and reports nothing.
    void AddAutorun(const std::string& name, const std::string& text);
    void RemoveAutorun(const std::string& name);
    // The autostart check box: on writes "Kivra" with this executable's path in quotes, off
    // deletes it.
    void ApplyAutostart(bool on);

    // Shared state of the system operations.
    std::uint16_t rememberedLeft = 0;
    std::uint16_t rememberedRight = 0;
    bool cdTrayOpen = false;   // true: the next toggle closes the tray
    bool monitorOff = false;   // set by TurnMonitorOff, cleared once the display is woken
    // Told the louder channel of every volume set, after it is set (the on-screen level).
    std::function<void(std::uint16_t level)> onVolumeSet;

private:
    void waitKeyDelay();
    Platform& platform_;
    std::uint32_t pressStartedAt_ = 0;
    std::uint32_t buttonHeldFor_ = 0;
    WindowHandle applicationWindow_ = 0;
    WindowHandle mainWindow_ = 0;
};

}  // namespace kivra
