// The program's entry: one instance only, then the start-up and the message loop.
#include <windows.h>
#include <commctrl.h>

#include <exception>

#include "app/TForm1.h"
#include "app/TForm2.h"
#include "app/win32/DirectoryListing.h"
#include "app/win32/OneInstance.h"
#include "app/win32/VolumeDisplayWindow.h"
#include "platform/win32/ComApartment.h"
#include "platform/win32/SystemLibraries.h"
#include "platform/win32/Win32Platform.h"
#include "platform/win32/Win32Probe.h"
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

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // Before any DLL outside the known ones is loaded: none may come from the program's folder.
    kivra::win32::RestrictLibrarySearch();

    // A start that is not the session's one instance has shown the running one: it ends here,
    // before anything is created, read or written.
    if (!kivra::win32::TakeTheSession()) return 0;

    kivra::win32::Win32Probe probe;
    probe.mark("start");

    // COM for the folder chooser and the audio endpoint, entered before the services that use
    // it and left after them.
    kivra::win32::ComApartment com;
    com.ensure();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_WIN95_CLASSES | ICC_STANDARD_CLASSES | ICC_TAB_CLASSES |
                                                       ICC_HOTKEY_CLASS | ICC_TREEVIEW_CLASSES | ICC_BAR_CLASSES |
                                                       ICC_UPDOWN_CLASS};
    kivra::win32::late::InitCommonControlsEx(&controls);

    namespace ui32 = kivra::ui::win32;
    kivra::win32::Win32Platform services(probe);
    kivra::Platform& platform = services.platform();
    ui32::SetErrorReporter([&platform](const std::string& message) { kivra::ShowErrorReport(platform, message); });

    const HWND applicationWindow = ui32::CreateApplicationWindow("Kivra");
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
        ui32::Realize(mainForm, applicationWindow, ui32::FormRole::Main);
        RunReported(platform, [&] { mainForm.FormCreate(); });

        // The first showing runs FormShow, with the first connection attempt; the activation
        // that follows runs FormActivate. The about window, hidden until asked for, is made
        // after it: the link comes up some 20 ms sooner under Wine.
        RunReported(platform, [&] { mainForm.show(SW_SHOWNORMAL); });
        kivra::TForm2 aboutForm;
        ui32::Realize(aboutForm, applicationWindow, ui32::FormRole::Secondary);
        aboutForm.FormCreate();
        mainForm.setAboutWindow(aboutForm);
        exitCode = ui32::RunMessageLoop([&probe](const MSG& message) { probe.observe(message); });
        // Leaving this scope releases the about window, then the main window's remaining
        // parts: the WinLIRC link, the menu command table and the menu painter.
    }
    return exitCode;
}
