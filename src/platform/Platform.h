// The narrow set of system services the program uses. Portable code reaches Windows only
// through these interfaces; platform/win32 implements them with the real API, and
// platform/fake records every call for the native tests.
//
// Texts are UTF-8 here. The Win32 side converts at the edge (UTF-16 for the W functions,
// the ANSI code page for the private-profile service).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/IniDocument.h"

namespace kivra {

// An opaque window handle (an HWND on Windows). 0 means "no window".
using WindowHandle = std::uintptr_t;

struct Point {
    int x = 0;
    int y = 0;
};

// keybd_event and the key-name services.
class Keyboard {
public:
    virtual ~Keyboard() = default;
    // One key event: keybd_event(vk, scan, flags, 0).
    virtual void keyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) = 0;
    // MapVirtualKey(vk, MAPVK_VK_TO_VSC): 0 when the key has no scan code.
    virtual unsigned scanCodeOf(unsigned vk) = 0;
    // GetKeyNameText for a scan code (at most 255 characters); bit 8 set asks for the name of
    // the extended key of that scan code.
    virtual std::string keyNameOfScanCode(unsigned scanCode) = 0;
};

enum class MouseButton { Left, Right };

// Synthetic mouse input (SendInput), which goes where the pointer is, as a mouse's would.
class Mouse {
public:
    virtual ~Mouse() = default;
    // Moves the pointer by so many screen pixels, exactly, whatever the pointer speed setting.
    virtual void moveBy(int dx, int dy) = 0;
    virtual void button(MouseButton button, bool down) = 0;
    // The wheel turned by delta (120 a notch; positive away from the user).
    virtual void wheel(int delta) = 0;
    // The dots per inch of the monitor under the pointer, in the pixels moveBy counts; 96
    // where the system cannot tell.
    virtual unsigned pointerDpi() = 0;
};

// GetTickCount and Sleep.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCount() = 0;
    virtual void sleep(std::uint32_t milliseconds) = 0;
};

// Other programs' top-level windows and plain window requests.
class WindowSystem {
public:
    virtual ~WindowSystem() = default;
    // FindWindow(className, NULL) != NULL: any title, visible or hidden.
    virtual bool classExists(const std::string& className) = 0;
    // FindWindow(NULL, title): whole title, letter case ignored; 0 when there is none.
    virtual WindowHandle findByTitle(const std::string& title) = 0;
    virtual void showWindow(WindowHandle window, int showCommand) = 0;
    virtual std::intptr_t sendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                      std::intptr_t lParam) = 0;
    // Requests to another program's window never wait for it: a program that has stopped
    // answering must not stop this one. PostMessage, and ShowWindowAsync.
    virtual void postMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) = 0;
    virtual void showWindowAsync(WindowHandle window, int showCommand) = 0;
    virtual void setForeground(WindowHandle window) = 0;
    // AllowSetForegroundWindow: lets the process (kAnyProcess: any) take the foreground, a
    // right only the process in front may pass on.
    virtual void allowSetForeground(std::uint32_t processId) = 0;
    // An input Windows counts as the user's activity, which wakes a display that is off and
    // leaves the pointer where it was: a mouse move of one pixel and one back (SendInput).
    virtual void signalUserActivity() = 0;
    // GetForegroundWindow: 0 when no window is in the foreground.
    virtual WindowHandle foreground() = 0;
    virtual Point cursorPos() = 0;
    // A message box with an error icon and an OK button; returns when the user closes it.
    virtual void errorBox(const std::string& title, const std::string& text) = 0;
    // A message box with a question icon and the buttons Yes and No; true for Yes.
    virtual bool askYesNo(const std::string& title, const std::string& text) = 0;
    // A message box with a question icon and the buttons Yes, No and Cancel.
    enum class Answer { Yes, No, Cancel };
    virtual Answer askYesNoCancel(const std::string& title, const std::string& text) = 0;
    // The titles of the visible top-level windows with a title, in the system's order.
    virtual std::vector<std::string> windowTitles() = 0;
};

// What became of a start through the shell.
struct ShellStart {
    enum class Outcome { Started, NotFound, ElevationRequired, Failed };
    Outcome outcome = Outcome::Started;
    // The process started; 0 when the shell names none (a folder or a document handed to a
    // program already running).
    std::uint32_t processId = 0;
    bool started() const { return outcome == Outcome::Started; }
};

// ShellExecuteEx and the special folders.
class Shell {
public:
    virtual ~Shell() = default;
    // CoInitializeEx for this thread: the shell carries verbs out through extensions, which are
    // COM objects, and wants COM entered before the first execute.
    virtual void enterCom() = 0;
    // verb: std::nullopt passes NULL (the default verb); "" passes an empty text.
    virtual ShellStart execute(WindowHandle owner, const std::optional<std::string>& verb, const std::string& file,
                               const std::string& parameters, const std::string& directory, int showCommand) = 0;
    // SHGetMalloc, SHGetSpecialFolderLocation, SHGetPathFromIDList: "" when there is no path.
    virtual std::string specialFolderPath(WindowHandle owner, int csidl) = 0;
};

// Master volume of the default playback device, 0..65535 per channel.
class Audio {
public:
    virtual ~Audio() = default;
    // false when the device cannot be asked or has no volume control; outputs untouched then.
    virtual bool getVolume(std::uint16_t& left, std::uint16_t& right) = 0;
    virtual void setVolume(std::uint16_t left, std::uint16_t right) = 0;
};

// mciSendString without a return buffer.
class Mci {
public:
    virtual ~Mci() = default;
    virtual void sendString(const std::string& command, WindowHandle callbackWindow) = 0;
};

// Shutdown privilege, ExitWindowsEx and suspend/hibernate.
class Power {
public:
    virtual ~Power() = default;
    // OpenProcessToken + LookupPrivilegeValue(privilege) + AdjustTokenPrivileges.
    virtual void enablePrivilege(const std::string& privilegeName) = 0;
    virtual void exitWindows(unsigned flags) = 0;
    // Standby (hibernate = false) or hibernation (hibernate = true).
    virtual void suspend(bool hibernate, bool force) = 0;
    // RegisterApplicationRestart: when an installer or Windows Update closes the program, Windows
    // starts it again afterwards with these arguments (not after a crash, a hang or a reboot,
    // where the Run value starts it). A later call replaces the arguments.
    virtual void registerRestart(const std::string& arguments) = 0;
    // SetThreadExecutionState(ES_DISPLAY_REQUIRED): turns the display on and restarts its idle
    // time-out, once (the state is not kept).
    virtual void requireDisplay() = 0;
};

enum class RegistryRoot { LocalMachine, CurrentUser };

enum class RegistryWrite { Ok, CreateKeyFailed, SetValueFailed };

class Registry {
public:
    virtual ~Registry() = default;
    // Creates the key if it is missing, then sets a REG_SZ value (NUL counted in its length).
    virtual RegistryWrite writeString(RegistryRoot root, const std::string& keyPath, const std::string& name,
                                      const std::string& value) = 0;
    // Deletes a value; a missing key or value is no error.
    virtual void deleteValue(RegistryRoot root, const std::string& keyPath, const std::string& name) = 0;
    virtual std::optional<std::string> readString(RegistryRoot root, const std::string& keyPath,
                                                  const std::string& name) = 0;
};

// The private-profile (INI) service. A bare file name lives in the Windows directory.
class Profile {
public:
    virtual ~Profile() = default;
    // At most 2047 characters; surrounding blanks and one pair of quotes removed; missing -> fallback.
    virtual std::string readString(const std::string& file, const std::string& section, const std::string& key,
                                   const std::string& fallback) = 0;
    // false when the service refuses the write.
    virtual bool writeString(const std::string& file, const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    // The whole file at once, read as readString reads it; empty when it is missing or cannot be
    // read. For readers of many values: the service opens and searches the file again on every
    // call, and a menu of a thousand items takes four thousand values. Only the selected
    // sections and keys are kept, so a large file costs what the reader keeps of it.
    virtual IniDocument readFile(const std::string& file, const IniSelection& wanted) = 0;

    // The whole file's text, decoded as readFile decodes it, for a reader that writes the file
    // back and must keep every line of it. A file longer than longestBytes is not read.
    struct FileText {
        enum class State { Read, Missing, Unreadable, Undecodable };
        State state = State::Missing;
        std::string text;  // UTF-8; of an undecodable file, what could be made of it
    };
    virtual FileText readText(const std::string& file, std::size_t longestBytes) = 0;
};

// Whole-file reading and writing, and where the executable lives.
class Files {
public:
    virtual ~Files() = default;
    virtual bool exists(const std::string& path) = 0;
    // The whole file as bytes; std::nullopt when it cannot be read.
    virtual std::optional<std::string> read(const std::string& path) = 0;
    // The file from its start, handed to consume piece by piece (a few kilobytes each) until
    // consume returns false or the file ends: a reader that keeps little costs little, however
    // large the file. false when the file cannot be opened or read.
    virtual bool readPieces(const std::string& path, const std::function<bool(std::string_view)>& consume) = 0;
    struct WriteError {
        bool failed = false;
        bool createFailed = false;  // false: the file was created but writing it failed
        std::string reason;         // the system's text for the reason
        // A sharing violation or a refused access: an antivirus, the search indexer or a sync
        // client may hold the file for a moment.
        bool busy = false;
    };
    // Replaces the file atomically: written beside it, then renamed over it. A file held by
    // another program for a moment is tried again for about a second before the failure is
    // reported.
    WriteError writeAtomically(const std::string& path, const std::string& bytes);
    static constexpr std::uint32_t kBusyRetryMilliseconds = 100;
    static constexpr int kBusyRetries = 10;
    // Deletes the file, or the empty folder when the path ends with a separator; false when it is
    // still there.
    virtual bool remove(const std::string& path) = 0;
    // Full path of the running executable, and its directory with a trailing separator.
    virtual std::string executablePath() = 0;
    virtual std::string executableDirectory() = 0;

    // The folders a file may live in. Folder paths end with a separator; "" when the system
    // names no such folder.
    enum class KnownFolder { RoamingAppData, LocalAppData };
    virtual std::string knownFolder(KnownFolder folder) = 0;
    virtual std::string windowsDirectory() = 0;
    // The folder of the system's own programs (System32). A 32-bit program on 64-bit Windows
    // gets the name that reaches the 64-bit one (Sysnative): its System32 is redirected to
    // SysWOW64, which lacks some of the system's programs.
    virtual std::string systemDirectory() = 0;
    // Whether this user may create files in the folder (false also when it does not exist).
    virtual bool canWriteIn(const std::string& folder) = 0;
    // Creates the folder and any missing parents; true when it exists afterwards.
    virtual bool makeFolder(const std::string& folder) = 0;
    // The time of the file's last change, in the system's units (only compared); std::nullopt
    // when the file does not exist.
    virtual std::optional<std::uint64_t> modifiedTime(const std::string& path) = 0;
    // The names of the folders inside a folder (not "." and ".."), in no particular order; at
    // most `limit` of them are listed. Empty when the folder does not exist or cannot be read.
    virtual std::vector<std::string> subfolders(const std::string& folder, std::size_t limit) = 0;
    // The process's current directory, where a program started by a bare name is looked for
    // first (GetCurrentDirectory, SetCurrentDirectory).
    virtual std::string currentDirectory() = 0;
    virtual void setCurrentDirectory(const std::string& folder) = 0;

protected:
    // One attempt of writeAtomically.
    virtual WriteError replaceFile(const std::string& path, const std::string& bytes) = 0;
    // The pause between two attempts on a busy file (Sleep).
    virtual void waitBeforeRetry(std::uint32_t milliseconds) = 0;
};

// Notifications of a TCP socket, delivered on the user-interface thread as window messages.
class SocketEvents {
public:
    virtual ~SocketEvents() = default;
    virtual void onSocketConnect(int errorCode) = 0;
    virtual void onSocketRead(int errorCode) = 0;
    virtual void onSocketClose(int errorCode) = 0;
};

class TcpSocket {
public:
    virtual ~TcpSocket() = default;  // closes the socket without any notification
    // Registers for notifications and issues a non-blocking connect. 0 when the attempt is under
    // way (its outcome comes through onSocketConnect), else the platform's error code.
    virtual int connect(const std::string& dottedAddress, std::uint16_t port) = 0;
    // Appends the bytes waiting to out; bytes that arrive meanwhile bring another onSocketRead.
    // 0 on success (also when nothing waits), else the error code.
    virtual int receive(std::string& out) = 0;
};

class Network {
public:
    virtual ~Network() = default;
    // nullptr when no socket can be created.
    virtual std::unique_ptr<TcpSocket> createSocket(SocketEvents& events) = 0;
    // The platform's text for a socket error code.
    virtual std::string errorText(int code) = 0;
};

// The tray icon (Shell_NotifyIcon).
class Tray {
public:
    virtual ~Tray() = default;
    virtual void addIcon(WindowHandle window, unsigned id, unsigned callbackMessage, const std::string& tip) = 0;
    virtual void removeIcon(WindowHandle window, unsigned id) = 0;
    // The tip of an icon already added; nothing when there is none.
    virtual void setTip(WindowHandle window, unsigned id, const std::string& tip) = 0;
};

// Marks of the program's milestones and counts of its events, for the benchmarks to read: when
// the first connection attempt went out, when the tray icon came, what each read brought.
// Off in everyday use, where a mark costs a test.
class Probe {
public:
    virtual ~Probe() = default;
    // One more occurrence of the event, carrying `amount` (bytes read, say); the probe keeps the
    // count, the sum, and the times of the first and the last occurrence.
    virtual void mark(const char* event, std::uint64_t amount = 1) = 0;
};

// Fast user switching and remote desktop give each signed-in user a session of their own, and
// each may run this program; one session at a time has the console: the screen, keyboard and
// receiver in the room.
class ConsoleSession {
public:
    virtual ~ConsoleSession() = default;
    // WTSRegisterSessionNotification for this session: the window then gets
    // WM_WTSSESSION_CHANGE. false when it is refused, as it is early at log-on, before the
    // service that sends the notices runs. unwatch ends it (before the window goes).
    virtual bool watch(WindowHandle window) = 0;
    virtual void unwatch(WindowHandle window) = 0;
    // Whether this session is locked now (WTSQuerySessionInformation); false when that cannot
    // be told.
    virtual bool locked() = 0;
    // ProcessIdToSessionId of this process == WTSGetActiveConsoleSessionId; true when this
    // process's session cannot be told.
    virtual bool ownsConsole() = 0;
};

// The processes behind windows, for telling which program a window belongs to.
class Processes {
public:
    virtual ~Processes() = default;
    // GetWindowThreadProcessId: 0 when the window is gone. Costs no kernel object.
    virtual std::uint32_t processOf(WindowHandle window) = 0;
    // The full path of the process's executable (QueryFullProcessImageName on a handle opened
    // with PROCESS_QUERY_LIMITED_INFORMATION, which an elevated process grants as well); ""
    // when it cannot be told.
    virtual std::string imagePath(std::uint32_t processId) = 0;
    // The processes of the window's child windows, other than the window's own, in the order
    // EnumChildWindows gives them: a Store app's frame holds the window of the app's process.
    virtual std::vector<std::uint32_t> childProcesses(WindowHandle window) = 0;
    // The visible top-level windows with a title, front to back (the z-order).
    struct TopWindow {
        WindowHandle window = 0;
        std::string title;
    };
    virtual std::vector<TopWindow> topWindows() = 0;
};

// Everything together; the program gets one of these.
struct Platform {
    Keyboard& keyboard;
    Clock& clock;
    WindowSystem& windows;
    Shell& shell;
    Audio& audio;
    Mci& mci;
    Power& power;
    Registry& registry;
    Profile& profile;
    Files& files;
    Network& network;
    Tray& tray;
    Probe& probe;
    ConsoleSession& session;
    Mouse& mouse;
    Processes& processes;
};

}  // namespace kivra
