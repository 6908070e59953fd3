// A recording fake of every platform service, for the native tests. Each call is appended to
// one shared log as a line such as "keybd_event(164,69,1)", so a test can pin down the exact
// calls and their order. The fake also keeps the state the logic relies on (the tick counter,
// windows that exist, files, registry values, INI sections, the volume).
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"

namespace kivra::fake {

using CallLog = std::vector<std::string>;

// A US keyboard layout unless a test changes the tables: MapVirtualKey's scan codes (without
// the E0 prefix that extended keys carry on the wire) and GetKeyNameText's names.
class FakeKeyboard : public Keyboard {
public:
    explicit FakeKeyboard(CallLog& log);
    void keyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override;
    unsigned scanCodeOf(unsigned vk) override;
    std::string keyNameOfScanCode(unsigned scanCode) override;
    std::map<unsigned, unsigned> scanCodes;      // vk -> scan code; missing: 0
    std::map<unsigned, std::string> keyNames;    // scan code (+ 0x100: extended) -> name

private:
    CallLog& log_;
};

// Mouse input, logged as "mouse_move(dx,dy)", "mouse_down(left)", "mouse_up(right)" and
// "mouse_wheel(-120)". A move moves the pointer that the window system reports.
class FakeMouse : public Mouse {
public:
    FakeMouse(CallLog& log, Point& pointer) : log_(log), pointer_(pointer) {}
    void moveBy(int dx, int dy) override;
    void button(MouseButton button, bool down) override;
    void wheel(int delta) override;
    unsigned pointerDpi() override { return dpi; }
    unsigned dpi = 96;

private:
    CallLog& log_;
    Point& pointer_;
};

// Time stands still unless a test moves it; sleep() moves it and is logged.
class FakeClock : public Clock {
public:
    explicit FakeClock(CallLog& log) : log_(log) {}
    std::uint32_t tickCount() override { return now; }
    void sleep(std::uint32_t milliseconds) override;
    std::uint32_t now = 1000;

private:
    CallLog& log_;
};

class FakeWindowSystem : public WindowSystem {
public:
    explicit FakeWindowSystem(CallLog& log) : log_(log) {}
    bool classExists(const std::string& className) override;
    WindowHandle findByTitle(const std::string& title) override;
    void showWindow(WindowHandle window, int showCommand) override;
    std::intptr_t sendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                              std::intptr_t lParam) override;
    void postMessage(WindowHandle window, unsigned message, std::uintptr_t wParam, std::intptr_t lParam) override;
    void showWindowAsync(WindowHandle window, int showCommand) override;
    void setForeground(WindowHandle window) override;
    void allowSetForeground(std::uint32_t processId) override;
    void signalUserActivity() override;
    WindowHandle foreground() override { return foregroundWindow; }
    Point cursorPos() override { return cursor; }
    void errorBox(const std::string& title, const std::string& text) override;
    bool askYesNo(const std::string& title, const std::string& text) override;
    Answer askYesNoCancel(const std::string& title, const std::string& text) override;
    std::vector<std::string> windowTitles() override;

    std::set<std::string> classes;                 // classes of existing top-level windows
    std::map<std::string, WindowHandle> titles;    // title -> window (matched ignoring ASCII case)
    Point cursor{100, 200};
    WindowHandle foregroundWindow = 0;             // follows setForeground
    std::vector<std::string> errorBoxes;           // texts shown, in order
    std::function<void()> onErrorBox;              // runs while the box is "open"
    std::vector<std::string> questions;            // yes/no questions asked, in order
    std::function<void()> onQuestion;              // runs while a question is "open"
    bool answerYes = false;                        // the user's answer to every question
    Answer answer = Answer::No;                    // the answer to every yes/no/cancel question

private:
    CallLog& log_;
};

class FakeShell : public Shell {
public:
    explicit FakeShell(CallLog& log) : log_(log) {}
    void enterCom() override;
    ShellStart execute(WindowHandle owner, const std::optional<std::string>& verb, const std::string& file,
                       const std::string& parameters, const std::string& directory, int showCommand) override;
    std::string specialFolderPath(WindowHandle owner, int csidl) override;
    std::map<int, std::string> folders;  // csidl -> path; missing: ""
    // How a start of each file ends; missing: it starts.
    std::map<std::string, ShellStart::Outcome> outcomes;
    // The process id of the next starts; 0: the shell names none.
    std::uint32_t processId = 0;

private:
    CallLog& log_;
};

class FakeAudio : public Audio {
public:
    explicit FakeAudio(CallLog& log) : log_(log) {}
    bool getVolume(std::uint16_t& left, std::uint16_t& right) override;
    void setVolume(std::uint16_t left, std::uint16_t right) override;
    bool hasVolumeControl = true;
    std::uint16_t left = 0;
    std::uint16_t right = 0;

private:
    CallLog& log_;
};

class FakeMci : public Mci {
public:
    explicit FakeMci(CallLog& log) : log_(log) {}
    void sendString(const std::string& command, WindowHandle callbackWindow) override;
    // Runs inside every command, as the device works ("door open wait" takes a second or two):
    // a test moves the clock here.
    std::function<void()> whileRunning;

private:
    CallLog& log_;
};

// Never powers anything off: it only records.
class FakePower : public Power {
public:
    explicit FakePower(CallLog& log) : log_(log) {}
    void enablePrivilege(const std::string& privilegeName) override;
    void exitWindows(unsigned flags) override;
    void suspend(bool hibernate, bool force) override;
    void registerRestart(const std::string& arguments) override;
    void requireDisplay() override;
    std::optional<std::string> restartArguments;  // the registration in force, if any

private:
    CallLog& log_;
};

class FakeRegistry : public Registry {
public:
    explicit FakeRegistry(CallLog& log) : log_(log) {}
    RegistryWrite writeString(RegistryRoot root, const std::string& keyPath, const std::string& name,
                              const std::string& value) override;
    void deleteValue(RegistryRoot root, const std::string& keyPath, const std::string& name) override;
    std::optional<std::string> readString(RegistryRoot root, const std::string& keyPath,
                                          const std::string& name) override;
    // Roots on which a write fails, and how.
    std::map<RegistryRoot, RegistryWrite> failures;
    std::map<std::string, std::string> values;  // "HKLM\\key\\name" -> data

private:
    CallLog& log_;
};

// Emulates the private-profile service's rules: case-insensitive names, trimmed values with
// one pair of quotes removed, at most 2047 characters, keys appended at the end of a section.
class FakeProfile : public Profile {
public:
    explicit FakeProfile(CallLog& log) : log_(log) {}
    std::string readString(const std::string& file, const std::string& section, const std::string& key,
                           const std::string& fallback) override;
    bool writeString(const std::string& file, const std::string& section, const std::string& key,
                     const std::string& value) override;
    IniDocument readFile(const std::string& file, const IniSelection& wanted) override;
    FileText readText(const std::string& file, std::size_t longestBytes) override;
    // The file's text as the service would write it (CR LF line ends).
    std::string text(const std::string& file) const;
    // Puts a whole file in place (any line ends).
    void setText(const std::string& file, const std::string& text);
    std::set<std::string> readOnlyFiles;  // writes to these fail
    // A file that the fake file system holds as bytes (one the program wrote whole) is read
    // from there, its bytes decoded as a Russian Windows decodes them.
    Files* files = nullptr;
    int reads = 0;      // values read one by one
    int fileReads = 0;  // whole files read

private:
    const IniDocument* find(const std::string& file) const;
    std::map<std::string, IniDocument> files_;  // by lower-case name
    CallLog& log_;
};

class FakeFiles : public Files {
public:
    explicit FakeFiles(CallLog& log) : log_(log) {}
    bool exists(const std::string& path) override { return contents.count(path) != 0; }
    std::optional<std::string> read(const std::string& path) override;
    // The contents in pieces of pieceSize bytes, so readers meet every piece boundary.
    bool readPieces(const std::string& path, const std::function<bool(std::string_view)>& consume) override;
    std::size_t pieceSize = 4096;
    std::function<void(const std::string& path)> onRead;  // runs as a read begins; may throw
    std::uint64_t bytesHandedOut = 0;  // by readPieces, all files together
    bool remove(const std::string& path) override;
    std::string executablePath() override { return directory + "Kivra.exe"; }
    std::string executableDirectory() override { return directory; }
    std::string knownFolder(KnownFolder folder) override;
    std::string windowsDirectory() override { return windowsFolder; }
    std::string systemDirectory() override { return systemFolder; }
    bool canWriteIn(const std::string& folder) override { return readOnlyFolders.count(folder) == 0; }
    bool makeFolder(const std::string& folder) override;
    std::optional<std::uint64_t> modifiedTime(const std::string& path) override;
    // The folders made by makeFolder and the folders of the files held, as a disk shows them.
    std::vector<std::string> subfolders(const std::string& folder, std::size_t limit) override;
    std::string currentDirectory() override { return currentFolder; }
    void setCurrentDirectory(const std::string& folder) override;

    std::string directory = "C:\\Kivra\\";
    std::string currentFolder = "C:\\Kivra";  // a file dialog moves it
    std::string windowsFolder = "C:\\Windows\\";
    std::string systemFolder = "C:\\Windows\\system32\\";
    // No per-user folders unless a test names them: the program then keeps its files where
    // earlier versions did.
    std::string roamingAppData;
    std::string localAppData;
    std::map<std::string, std::string> contents;
    std::set<std::string> unreadable;
    std::map<std::string, WriteError> writeFailures;
    // Folders this user may not write: a file written into one fails with "Access denied".
    std::set<std::string> readOnlyFolders;
    std::set<std::string> folders;                  // folders made by makeFolder
    std::map<std::string, std::uint64_t> modified;  // a file not listed: time 0
    // Files another program holds open for a while: the number of attempts to replace each
    // that still fail with a sharing violation.
    std::map<std::string, int> busyAttempts;
    // Moved by the pause between attempts on a busy file, as the real wait moves time.
    FakeClock* clock = nullptr;

protected:
    WriteError replaceFile(const std::string& path, const std::string& bytes) override;
    void waitBeforeRetry(std::uint32_t milliseconds) override;

private:
    CallLog& log_;
};

class FakeSocket;

// Sockets whose outcome a test decides: connect() answers with connectResult; the test then
// delivers notifications with completeConnect(), deliver() and so on.
class FakeNetwork : public Network {
public:
    explicit FakeNetwork(CallLog& log) : log_(log) {}
    std::unique_ptr<TcpSocket> createSocket(SocketEvents& events) override;
    std::string errorText(int code) override { return "error text " + std::to_string(code); }

    bool canCreate = true;
    int connectResult = 0;
    FakeSocket* last = nullptr;  // the newest socket still alive
    int created = 0;

private:
    friend class FakeSocket;
    CallLog& log_;
};

class FakeSocket : public TcpSocket {
public:
    FakeSocket(FakeNetwork& network, SocketEvents& events) : network_(network), events_(events) {}
    ~FakeSocket() override;
    int connect(const std::string& dottedAddress, std::uint16_t port) override;
    int receive(std::string& out) override;

    // Test side.
    void completeConnect(int errorCode = 0) { events_.onSocketConnect(errorCode); }
    void deliver(const std::string& bytes) { pending += bytes; events_.onSocketRead(0); }
    void readError(int errorCode) { events_.onSocketRead(errorCode); }  // a data notification with an error
    void closeByPeer(int errorCode = 0) { events_.onSocketClose(errorCode); }
    std::string pending;
    int receiveError = 0;
    std::uint16_t port = 0;

private:
    FakeNetwork& network_;
    SocketEvents& events_;
};

class FakeTray : public Tray {
public:
    explicit FakeTray(CallLog& log) : log_(log) {}
    void addIcon(WindowHandle window, unsigned id, unsigned callbackMessage, const std::string& tip) override;
    void removeIcon(WindowHandle window, unsigned id) override;
    // Kept, not logged: the tip follows every change of the link.
    void setTip(WindowHandle window, unsigned id, const std::string& tip) override;
    bool present = false;
    std::string tip;  // the icon's tip as it stands

private:
    CallLog& log_;
};

// Counts the marks by event, outside the call log: they are no calls to the system.
class FakeProbe : public Probe {
public:
    void mark(const char* event, std::uint64_t amount) override {
        ++counts[event];
        sums[event] += amount;
    }
    std::map<std::string, std::uint64_t> counts, sums;
};

// A session that has the console and is unlocked unless a test says otherwise; the changes
// themselves reach the program as window messages, which a test sends.
class FakeConsoleSession : public ConsoleSession {
public:
    explicit FakeConsoleSession(CallLog& log) : log_(log) {}
    bool watch(WindowHandle window) override;
    void unwatch(WindowHandle window) override;
    bool locked() override { return lockedNow; }
    bool ownsConsole() override { return consoleIsOurs; }
    bool consoleIsOurs = true;
    bool lockedNow = false;
    int refusedWatches = 0;  // registrations refused before one succeeds

private:
    CallLog& log_;
};

// Windows and their processes as a test sets them up: which process owns each window, the
// executable of each process, the child windows' processes (a Store app's frame) and the
// top-level windows front to back. Every lookup of an executable is logged: it is the call
// that opens a process.
class FakeProcesses : public Processes {
public:
    explicit FakeProcesses(CallLog& log) : log_(log) {}
    std::uint32_t processOf(WindowHandle window) override;
    std::string imagePath(std::uint32_t processId) override;
    std::vector<std::uint32_t> childProcesses(WindowHandle window) override;
    std::vector<TopWindow> topWindows() override { return windows; }

    std::map<WindowHandle, std::uint32_t> owners;              // window -> process
    std::map<std::uint32_t, std::string> images;               // process -> executable path
    std::map<WindowHandle, std::vector<std::uint32_t>> children;  // window -> child windows' processes
    std::vector<TopWindow> windows;                             // front to back
    // The program `path` gets process `id` and window `window`.
    void run(WindowHandle window, std::uint32_t id, const std::string& path) {
        owners[window] = id;
        images[id] = path;
    }

private:
    CallLog& log_;
};

// All fakes with one log, and the Platform that refers to them.
struct FakePlatform {
    FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    CallLog log;
    FakeKeyboard keyboard{log};
    FakeClock clock{log};
    FakeWindowSystem windows{log};
    FakeShell shell{log};
    FakeAudio audio{log};
    FakeMci mci{log};
    FakePower power{log};
    FakeRegistry registry{log};
    FakeProfile profile{log};
    FakeFiles files{log};
    FakeNetwork network{log};
    FakeTray tray{log};
    FakeProbe probe;
    FakeConsoleSession session{log};
    FakeMouse mouse{log, windows.cursor};
    FakeProcesses processes{log};
    Platform platform;

    // The log lines that start with prefix, in order.
    std::vector<std::string> calls(const std::string& prefix) const;
};

}  // namespace kivra::fake
