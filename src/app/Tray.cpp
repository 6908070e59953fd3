// The tray: the icon, its callback, the tray menu, and GoToTray, which hides the window with
// its taskbar button or brings both back.
#include "app/TForm1.h"

namespace kivra {

void TForm1::AddTrayIcon() {
    platform_.tray.addIcon(handle(), kTrayIconId, kTrayCallbackMessage, trayTip_);
    platform_.probe.mark("tray-icon");
}

void TForm1::GoToTray(bool toTray) {
    // The application window carries the taskbar button: it goes and comes with the window.
    const int command = toTray ? kSwHide : kSwRestore;
    show(command);
    platform_.windows.showWindow(utils_.applicationWindow(), command);
    NoteTrayState(toTray);
}

void TForm1::NoteTrayState(bool toTray) {
    N1->caption = toTray ? "Развернуть" : "Свернуть";
    inTray_ = toTray;
    RegisterRestart();
}

// Started again after an update, the program comes back as it was: in the tray or shown.
void TForm1::RegisterRestart() { platform_.power.registerRestart(inTray_ ? kRestartInTrayArgument : ""); }

// Started in the tray, the window is never shown at all, and the start-in-tray step is done
// here. Hiding a window that is on screen waits for the window system to take it down (under
// Wine without a window manager 2 s for each of the two windows), and the thread reads no line
// from WinLIRC meanwhile: the first press after such a start waited for it.
void TForm1::ShowAtStart() {
    if (!(sCheckBox2.checked() || restartInTray)) {
        show(kSwShowNormal);  // FormShow, with the first connection attempt, runs first
        platform_.windows.showWindow(utils_.applicationWindow(), kSwShowNoActivate);
        return;
    }
    startInTrayDone_ = true;
    NoteTrayState(true);
    FormShow();
}

bool TForm1::HandleMessage(unsigned message, std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == kTrayCallbackMessage) {
        TrayCallback(lParam);
        return true;
    }
    if (message == kDrainSignalsMessage) {
        reception_.drainRequested();
        return true;
    }
    // The minimize box and the system menu's "minimize" send the window to the tray, never
    // to the taskbar.
    if (message == kWmSysCommand && wParam == kScMinimize) {
        GoToTray(true);
        return true;
    }
    // The session is ending (log-off, restart, shut-down). WM_QUERYENDSESSION is left to the
    // default answer, yes; nothing here may hold the session up. An installer or Windows Update
    // closing the program (the session goes on) gets the same save, then the program ends:
    // left running without its tray icon it could be neither seen nor quit, and the update
    // would wait for it. The close is posted, so the asker has its answer first.
    if (message == kWmEndSession) {
        if (wParam) EndSession();
        if (wParam && (lParam & kEndSessionCloseApp)) post(kWmClose);
        return true;
    }
    if (message == kWmPowerBroadcast) {
        PowerBroadcast(wParam);
        return false;  // every event keeps its default answer
    }
    if (message == kWmWtsSessionChange) {
        SessionChanged(static_cast<unsigned>(wParam));
        return true;
    }
    // A later start found this instance running: it ends, and this window comes forward.
    if (comeForwardMessage != 0 && message == comeForwardMessage) {
        ComeForward();
        return true;
    }
    // Explorer came back (after a crash or a restart) with an empty tray.
    if (taskbarCreatedMessage != 0 && message == taskbarCreatedMessage) {
        AddTrayIcon();
        return true;
    }
    return false;
}

void TForm1::TrayCallback(std::intptr_t mouseMessage) {
    if (mouseMessage == kWmLButtonDblClk) {
        GoToTray(false);
    } else if (mouseMessage == kWmRButtonDown) {
        const Point at = platform_.windows.cursorPos();
        // The menu closes on a click elsewhere only when its owner is in the foreground.
        platform_.windows.setForeground(handle());
        PopupMenu2.popup(at);
    }
}

// Out of the tray with the taskbar button, then in front: the later start that asked has let
// this process take the foreground, which a window shown by another process would not get.
void TForm1::ComeForward() {
    if (inTray_) GoToTray(false);
    platform_.windows.setForeground(handle());
}

void TForm1::N1Click() { GoToTray(!inTray_); }

void TForm1::N3Click() { close(); }

}  // namespace kivra
