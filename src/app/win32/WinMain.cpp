// The program's entry: one instance only, then the start-up and the message loop.
#include <windows.h>

#include <exception>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/win32/DirectoryListing.h"
#include "app/win32/OneInstance.h"
#include "platform/InstanceSession.h"
#include "app/win32/VolumeDisplayWindow.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Probe.h"
#include "platform/win32/WideText.h"
#include "toolkit/ErrorReport.h"
#include "toolkit/win32/Win32Toolkit.h"

namespace {

// Start-up runs outside any window procedure: its failures are reported here, and start-up
// goes on with the next step.
template <typename Step>
void RunReported(kivra::Platform& platform, Step step) {
    try {
        step();
    } catch (...) {
        kivra::ShowErrorReport(platform, kivra::CurrentFailureMessage());
    }
}

// A Kivra run as administrator still hears the later start of its user, which runs without
// elevation: Windows drops a message posted to a window of higher privilege unless that
// window accepts it. ChangeWindowMessageFilterEx came with Windows 7: looked up at run time.
void AcceptFromLesserPrivilege(HWND window, UINT message) {
    using ChangeFilterFunction = BOOL(WINAPI*)(HWND, UINT, DWORD, void*);
    const auto changeFilter = reinterpret_cast<ChangeFilterFunction>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"user32.dll"), "ChangeWindowMessageFilterEx")));
    constexpr DWORD kAllow = 1;  // MSGFLT_ALLOW
    if (changeFilter && window && message) changeFilter(window, message, kAllow, nullptr);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    // The benchmark's marks: "start", then "step-..." at the end of each step of start-up.
    kivra::win32::Win32Probe probe;
    probe.mark("start");

    // Before any DLL outside the known ones is loaded: none may come from the program's folder.
    kivra::win32::RestrictLibrarySearch();
    probe.mark("step-library-search");

    // A start that is not the session's one instance has shown the running one: it ends here,
    // before anything is created, read or written.
    if (!kivra::win32::TakeTheSession()) return 0;
    probe.mark("step-one-instance");

    // COM for the folder chooser, the shell's verbs and the audio endpoint: made before the
    // services that use it, so that it is left after them; entered after the first connection
    // attempt (below).
    kivra::win32::ComApartment com;

    namespace ui32 = kivra::ui::win32;
    kivra::win32::Win32Platform services(probe);
    kivra::Platform& platform = services.platform();
    ui32::SetErrorReporter([&platform](const std::string& message) { kivra::ShowErrorReport(platform, message); });
    probe.mark("step-services");

    const HWND applicationWindow = ui32::CreateApplicationWindow("Kivra");
    probe.mark("step-taskbar-window");
    int exitCode = 0;
    {
        kivra::win32::VolumeDisplayWindow volumeDisplay;  // outlives the main window that uses it
        kivra::win32::VolumeDisplayWindow countdownDisplay(kivra::win32::VolumeDisplayWindow::kCountdownClassName, 640);
        kivra::TForm1 mainForm(platform, reinterpret_cast<kivra::WindowHandle>(applicationWindow));
        mainForm.skins().setDirectoryLister(kivra::win32::ListFiles);
        mainForm.volumeDisplay().setSurface(&volumeDisplay);
        mainForm.powerCountdown().setSurface(&countdownDisplay);
        countdownDisplay.onKey = [&mainForm] { mainForm.powerCountdown().takeButton(/*repeat=*/false); };
        mainForm.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
        mainForm.restartInTray =
            arguments && lstrcmpiW(arguments, kivra::win32::Wide(kivra::kRestartInTrayArgument).c_str()) == 0;
        mainForm.comeForwardMessage = RegisterWindowMessageW(kivra::win32::Wide(kivra::kComeForwardMessageName).c_str());
        probe.mark("step-main-window-object");
        // The window alone: the tray icon and the link need it, not its fifty controls, which
        // are made after the first connection attempt.
        ui32::RealizeWindow(mainForm, applicationWindow, ui32::FormRole::Main);
        AcceptFromLesserPrivilege(reinterpret_cast<HWND>(mainForm.handle()), mainForm.comeForwardMessage);
        probe.mark("step-main-window");
        RunReported(platform, [&] { mainForm.FormCreate(); });

        // The first showing runs FormShow, with the first connection attempt, then makes the
        // controls and shows the window (started in the tray, the same steps run without a
        // showing); the activation that follows runs FormActivate.
        RunReported(platform, [&] { mainForm.ShowAtStart(); });

        // --- After the first connection attempt ----------------------------------------------
        // The tray icon, the link and the window are up. Start-up work that none of them needs
        // belongs here, not before them: it still runs before the message loop takes the first
        // line from WinLIRC, so no press waits for it. What a press needs is prepared here too,
        // never on the press itself, where a first-time preparation that blocks would hold up
        // the key.
        // Started in the tray, the controls are made here: the window is shown later by a
        // double-click on the icon, or directly by a second start.
        ui32::RealizeControls(mainForm);
        probe.mark("step-main-window-controls");
        com.ensure();
        probe.mark("step-com");
        // The about window, hidden until asked for.
        kivra::TForm2 aboutForm;
        ui32::Realize(aboutForm, applicationWindow, ui32::FormRole::Secondary);
        aboutForm.FormCreate();
        mainForm.setAboutWindow(aboutForm);
        probe.mark("step-about-window");
        exitCode = ui32::RunMessageLoop([&probe](const MSG& message) { probe.observe(message); });
        // Leaving this scope releases the about window, then the main window's remaining
        // parts: the WinLIRC link, the menu command table and the menu painter.
    }
    return exitCode;
}
