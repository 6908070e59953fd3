#include "platform/fake/FakePlatform.h"

#include <algorithm>
#include <cctype>

#include "platform/ProfileText.h"
#include "platform/TextCodec.h"

namespace kivra::fake {
namespace {

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Without copies: the profile fake compares names for every read, and big menu files make
// many reads.
bool SameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string RootName(RegistryRoot root) { return root == RegistryRoot::LocalMachine ? "HKLM" : "HKCU"; }

}  // namespace

FakeKeyboard::FakeKeyboard(CallLog& log) : log_(log) {
    // Virtual-key code -> scan code of a US keyboard.
    static constexpr std::pair<unsigned, unsigned> kScanCodes[] = {
        {8, 14}, {9, 15}, {13, 28}, {16, 42}, {17, 29}, {18, 56}, {19, 69}, {20, 58}, {27, 1}, {32, 57},
        {33, 73}, {34, 81}, {35, 79}, {36, 71}, {37, 75}, {38, 72}, {39, 77}, {40, 80}, {44, 55}, {45, 82},
        {46, 83}, {48, 11}, {49, 2}, {50, 3}, {51, 4}, {52, 5}, {53, 6}, {54, 7}, {55, 8}, {56, 9}, {57, 10},
        {65, 30}, {66, 48}, {67, 46}, {68, 32}, {69, 18}, {70, 33}, {71, 34}, {72, 35}, {73, 23}, {74, 36},
        {75, 37}, {76, 38}, {77, 50}, {78, 49}, {79, 24}, {80, 25}, {81, 16}, {82, 19}, {83, 31}, {84, 20},
        {85, 22}, {86, 47}, {87, 17}, {88, 45}, {89, 21}, {90, 44}, {91, 91}, {92, 92}, {93, 93},
        {96, 82}, {97, 79}, {98, 80}, {99, 81}, {100, 75}, {101, 76}, {102, 77}, {103, 71}, {104, 72},
        {105, 73}, {106, 55}, {107, 78}, {109, 74}, {110, 83}, {111, 53},
        {112, 59}, {113, 60}, {114, 61}, {115, 62}, {116, 63}, {117, 64}, {118, 65}, {119, 66}, {120, 67},
        {121, 68}, {122, 87}, {123, 88}, {124, 100}, {125, 101}, {126, 102}, {127, 103}, {128, 104},
        {129, 105}, {130, 106}, {131, 107}, {132, 108}, {133, 109}, {134, 110}, {135, 118},
        {144, 69}, {145, 70}, {160, 42}, {161, 54}, {162, 29}, {163, 29}, {164, 56}, {165, 56},
        {166, 106}, {167, 105}, {168, 103}, {169, 104}, {170, 101}, {171, 102}, {172, 50}, {173, 32},
        {174, 46}, {175, 48}, {176, 25}, {177, 16}, {178, 36}, {179, 34}, {180, 108}, {181, 109},
        {186, 39}, {187, 13}, {188, 51}, {189, 12}, {190, 52}, {191, 53}, {192, 41}, {219, 26}, {220, 43},
        {221, 27}, {222, 40},
    };
    for (const auto& [vk, scan] : kScanCodes) scanCodes[vk] = scan;
    // GetKeyNameText's names of keys that have no fixed name in the key-combination text.
    static constexpr std::pair<unsigned, const char*> kNames[] = {
        {12, "-"}, {13, "="}, {26, "["}, {27, "]"}, {39, ";"}, {40, "'"}, {41, "`"}, {43, "\\"}, {51, ","},
        {52, "."}, {53, "/"}, {55, "Num *"}, {58, "Caps Lock"}, {69, "Pause"}, {70, "Scroll Lock"},
        {74, "Num -"}, {76, "Num 5"}, {78, "Num +"}, {83, "Num Del"},
        // Extended keys: the scan code with bit 8 set.
        {0x11D, "Right Ctrl"}, {0x135, "Num /"}, {0x137, "Prnt Scrn"}, {0x138, "Right Alt"},
        {0x145, "Num Lock"}, {0x15B, "Left Windows"}, {0x15C, "Right Windows"}, {0x15D, "Application"},
    };
    for (const auto& [scan, name] : kNames) keyNames[scan] = name;
}

void FakeKeyboard::keyEvent(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
    log_.push_back("keybd_event(" + std::to_string(vk) + "," + std::to_string(scan) + "," + std::to_string(flags) + ")");
}

unsigned FakeKeyboard::scanCodeOf(unsigned vk) {
    auto it = scanCodes.find(vk);
    return it == scanCodes.end() ? 0 : it->second;
}

std::string FakeKeyboard::keyNameOfScanCode(unsigned scanCode) {
    auto it = keyNames.find(scanCode);
    return it == keyNames.end() ? std::string() : it->second.substr(0, 255);
}

void FakeMouse::moveBy(int dx, int dy) {
    log_.push_back("mouse_move(" + std::to_string(dx) + "," + std::to_string(dy) + ")");
    pointer_.x += dx;
    pointer_.y += dy;
}

void FakeMouse::button(MouseButton button, bool down) {
    log_.push_back(std::string(down ? "mouse_down(" : "mouse_up(") + (button == MouseButton::Left ? "left)" : "right)"));
}

void FakeMouse::wheel(int delta) { log_.push_back("mouse_wheel(" + std::to_string(delta) + ")"); }

void FakeClock::sleep(std::uint32_t milliseconds) {
    log_.push_back("Sleep(" + std::to_string(milliseconds) + ")");
    now += milliseconds;
}

bool FakeWindowSystem::classExists(const std::string& className) {
    log_.push_back("FindWindowClass(" + className + ")");
    return classes.count(className) != 0;
}

WindowHandle FakeWindowSystem::findByTitle(const std::string& title) {
    log_.push_back("FindWindowTitle(" + title + ")");
    for (const auto& [existing, handle] : titles)
        if (SameIgnoringCase(existing, title)) return handle;
    return 0;
}

void FakeWindowSystem::showWindow(WindowHandle window, int showCommand) {
    log_.push_back("ShowWindow(" + std::to_string(window) + "," + std::to_string(showCommand) + ")");
}

std::intptr_t FakeWindowSystem::sendMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                            std::intptr_t lParam) {
    log_.push_back("SendMessage(" + std::to_string(window) + "," + std::to_string(message) + "," +
                   std::to_string(wParam) + "," + std::to_string(lParam) + ")");
    return 0;
}

void FakeWindowSystem::postMessage(WindowHandle window, unsigned message, std::uintptr_t wParam,
                                   std::intptr_t lParam) {
    log_.push_back("PostMessage(" + std::to_string(window) + "," + std::to_string(message) + "," +
                   std::to_string(wParam) + "," + std::to_string(lParam) + ")");
}

void FakeWindowSystem::showWindowAsync(WindowHandle window, int showCommand) {
    log_.push_back("ShowWindowAsync(" + std::to_string(window) + "," + std::to_string(showCommand) + ")");
}

void FakeWindowSystem::setForeground(WindowHandle window) {
    log_.push_back("SetForegroundWindow(" + std::to_string(window) + ")");
    foregroundWindow = window;
}

void FakeWindowSystem::allowSetForeground(std::uint32_t processId) {
    log_.push_back("AllowSetForegroundWindow(" + std::to_string(processId) + ")");
}

void FakeWindowSystem::signalUserActivity() { log_.push_back("SendInput(MOUSEEVENTF_MOVE,1,0;MOUSEEVENTF_MOVE,-1,0)"); }

bool FakeConsoleSession::watch(WindowHandle window) {
    log_.push_back("WTSRegisterSessionNotification(" + std::to_string(window) + ")");
    if (refusedWatches == 0) return true;
    --refusedWatches;
    return false;
}

void FakeConsoleSession::unwatch(WindowHandle window) {
    log_.push_back("WTSUnRegisterSessionNotification(" + std::to_string(window) + ")");
}

void FakeWindowSystem::errorBox(const std::string& title, const std::string& text) {
    log_.push_back("MessageBox(" + title + "|" + text + ")");
    errorBoxes.push_back(text);
    if (onErrorBox) onErrorBox();
}

bool FakeWindowSystem::askYesNo(const std::string& title, const std::string& text) {
    log_.push_back("MessageBox(" + title + "|" + text + "|MB_YESNO)");
    questions.push_back(text);
    if (onQuestion) onQuestion();
    return answerYes;
}

WindowSystem::Answer FakeWindowSystem::askYesNoCancel(const std::string& title, const std::string& text) {
    log_.push_back("MessageBox(" + title + "|" + text + "|MB_YESNOCANCEL)");
    questions.push_back(text);
    if (onQuestion) onQuestion();
    return answer;
}

std::vector<std::string> FakeWindowSystem::windowTitles() {
    std::vector<std::string> shown;
    for (const auto& [title, window] : titles) shown.push_back(title);
    return shown;
}

void FakeShell::enterCom() { log_.push_back("CoInitializeEx"); }

ShellStart FakeShell::execute(WindowHandle owner, const std::optional<std::string>& verb, const std::string& file,
                              const std::string& parameters, const std::string& directory, int showCommand) {
    log_.push_back("ShellExecute(" + std::to_string(owner) + "," + (verb ? "\"" + *verb + "\"" : "NULL") + "," +
                   file + "," + parameters + "," + directory + "," + std::to_string(showCommand) + ")");
    const auto outcome = outcomes.find(file);
    if (outcome != outcomes.end() && outcome->second != ShellStart::Outcome::Started) return {outcome->second, 0};
    return {ShellStart::Outcome::Started, processId};
}

std::string FakeShell::specialFolderPath(WindowHandle owner, int csidl) {
    log_.push_back("SpecialFolderPath(" + std::to_string(owner) + "," + std::to_string(csidl) + ")");
    auto it = folders.find(csidl);
    return it == folders.end() ? std::string() : it->second;
}

bool FakeAudio::getVolume(std::uint16_t& l, std::uint16_t& r) {
    log_.push_back("GetVolume");
    if (!hasVolumeControl) return false;
    l = left;
    r = right;
    return true;
}

void FakeAudio::setVolume(std::uint16_t l, std::uint16_t r) {
    log_.push_back("SetVolume(" + std::to_string(l) + "," + std::to_string(r) + ")");
    if (!hasVolumeControl) return;
    left = l;
    right = r;
}

void FakeMci::sendString(const std::string& command, WindowHandle callbackWindow) {
    log_.push_back("mciSendString(" + command + "," + std::to_string(callbackWindow) + ")");
    if (whileRunning) whileRunning();
}

void FakePower::enablePrivilege(const std::string& privilegeName) {
    log_.push_back("EnablePrivilege(" + privilegeName + ")");
}

void FakePower::registerRestart(const std::string& arguments) {
    log_.push_back("RegisterApplicationRestart(" + arguments + ")");
    restartArguments = arguments;
}

void FakePower::requireDisplay() { log_.push_back("SetThreadExecutionState(ES_DISPLAY_REQUIRED)"); }

void FakePower::exitWindows(unsigned flags) { log_.push_back("ExitWindowsEx(" + std::to_string(flags) + ")"); }

void FakePower::suspend(bool hibernate, bool force) {
    log_.push_back(std::string("Suspend(") + (hibernate ? "hibernate" : "standby") + "," + (force ? "force" : "") + ")");
}

RegistryWrite FakeRegistry::writeString(RegistryRoot root, const std::string& keyPath, const std::string& name,
                                        const std::string& value) {
    const std::string where = RootName(root) + "\\" + keyPath + "\\" + name;
    log_.push_back("RegSetValue(" + where + "," + value + ")");
    auto failure = failures.find(root);
    if (failure != failures.end()) return failure->second;
    values[where] = value;
    return RegistryWrite::Ok;
}

void FakeRegistry::deleteValue(RegistryRoot root, const std::string& keyPath, const std::string& name) {
    const std::string where = RootName(root) + "\\" + keyPath + "\\" + name;
    log_.push_back("RegDeleteValue(" + where + ")");
    values.erase(where);
}

std::optional<std::string> FakeRegistry::readString(RegistryRoot root, const std::string& keyPath,
                                                    const std::string& name) {
    auto it = values.find(RootName(root) + "\\" + keyPath + "\\" + name);
    if (it == values.end()) return std::nullopt;
    return it->second;
}

const IniDocument* FakeProfile::find(const std::string& file) const {
    const auto found = files_.find(Lower(file));
    return found == files_.end() ? nullptr : &found->second;
}

std::string FakeProfile::readString(const std::string& file, const std::string& section, const std::string& key,
                                    const std::string& fallback) {
    ++reads;
    const IniDocument* document = find(file);
    return document ? document->value(section, key, fallback) : fallback;
}

bool FakeProfile::writeString(const std::string& file, const std::string& section, const std::string& key,
                              const std::string& value) {
    log_.push_back("WritePrivateProfileString(" + file + "," + section + "," + key + "," + value + ")");
    if (readOnlyFiles.count(file)) return false;
    files_[Lower(file)].set(section, key, value);
    return true;
}

IniDocument FakeProfile::readFile(const std::string& file, const IniSelection& wanted) {
    ++fileReads;
    // Where the service looks: a bare name in the Windows directory.
    const std::string path =
        files && file.find_first_of("\\/:") == std::string::npos ? files->windowsDirectory() + file : file;
    if (files && files->exists(path)) {
        IniReader reader(wanted);
        const bool read = ReadProfileText(
            [this, &path](const std::function<bool(std::string_view)>& consume) { return files->readPieces(path, consume); },
            reader, [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); });
        return read ? reader.finish() : IniDocument();
    }
    const IniDocument* document = find(file);
    if (!document) return IniDocument();
    IniReader reader(wanted);
    reader.feed(document->text());
    return reader.finish();
}

Profile::FileText FakeProfile::readText(const std::string& file, std::size_t longestBytes) {
    ++fileReads;
    const std::string path =
        files && file.find_first_of("\\/:") == std::string::npos ? files->windowsDirectory() + file : file;
    if (files && files->exists(path)) {
        const WholeText whole = ReadWholeText(
            [this, &path](const std::function<bool(std::string_view)>& consume) { return files->readPieces(path, consume); },
            [](std::string_view ansi) { return Utf8FromCp1251(std::string(ansi)); }, longestBytes);
        if (!whole.read) return FileText{FileText::State::Unreadable, {}};
        return FileText{whole.damaged ? FileText::State::Undecodable : FileText::State::Read, whole.text};
    }
    const IniDocument* document = find(file);
    if (!document) return {};
    return FileText{FileText::State::Read, document->text()};
}

std::string FakeProfile::text(const std::string& file) const {
    const IniDocument* document = find(file);
    return document ? document->text() : std::string();
}

void FakeProfile::setText(const std::string& file, const std::string& text) {
    files_[Lower(file)] = IniDocument::Parse(text);
}

std::optional<std::string> FakeFiles::read(const std::string& path) {
    log_.push_back("ReadFile(" + path + ")");
    if (unreadable.count(path)) return std::nullopt;
    auto it = contents.find(path);
    if (it == contents.end()) return std::nullopt;
    return it->second;
}

bool FakeFiles::readPieces(const std::string& path, const std::function<bool(std::string_view)>& consume) {
    log_.push_back("ReadFile(" + path + ")");
    if (onRead) onRead(path);
    if (unreadable.count(path)) return false;
    auto it = contents.find(path);
    if (it == contents.end()) return false;
    const std::string_view bytes = it->second;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize) {
        const std::string_view piece = bytes.substr(at, pieceSize);
        bytesHandedOut += piece.size();
        if (!consume(piece)) break;
    }
    return true;
}

bool FakeFiles::remove(const std::string& path) {
    if (!path.empty() && path.back() == '\\') {
        log_.push_back("RemoveDirectory(" + path + ")");
        for (const auto& [file, bytes] : contents)
            if (file.compare(0, path.size(), path) == 0) return false;  // not empty
        folders.erase(path);
        return true;
    }
    log_.push_back("DeleteFile(" + path + ")");
    contents.erase(path);
    return true;
}

Files::WriteError FakeFiles::replaceFile(const std::string& path, const std::string& bytes) {
    log_.push_back("WriteFile(" + path + ")");
    auto busy = busyAttempts.find(path);
    if (busy != busyAttempts.end() && busy->second > 0) {
        --busy->second;
        return WriteError{true, true, "The process cannot access the file because it is being used by another process",
                          /*busy=*/true};
    }
    auto failure = writeFailures.find(path);
    if (failure != writeFailures.end()) return failure->second;
    if (readOnlyFolders.count(path.substr(0, path.find_last_of('\\') + 1)))
        return WriteError{true, true, "Access denied"};
    contents[path] = bytes;
    return {};
}

void FakeFiles::setCurrentDirectory(const std::string& folder) {
    log_.push_back("SetCurrentDirectory(" + folder + ")");
    currentFolder = folder;
}

void FakeFiles::waitBeforeRetry(std::uint32_t milliseconds) {
    if (clock)
        clock->sleep(milliseconds);
    else
        log_.push_back("Sleep(" + std::to_string(milliseconds) + ")");
}

std::string FakeFiles::knownFolder(KnownFolder folder) {
    return folder == KnownFolder::RoamingAppData ? roamingAppData : localAppData;
}

bool FakeFiles::makeFolder(const std::string& folder) {
    log_.push_back("CreateDirectory(" + folder + ")");
    const std::string parent = folder.substr(0, folder.find_last_of('\\', folder.size() - 2) + 1);
    if (readOnlyFolders.count(parent)) return folders.count(folder) != 0;
    folders.insert(folder);
    return true;
}

std::optional<std::uint64_t> FakeFiles::modifiedTime(const std::string& path) {
    if (!contents.count(path)) return std::nullopt;
    const auto time = modified.find(path);
    return time == modified.end() ? 0 : time->second;
}

std::vector<std::string> FakeFiles::subfolders(const std::string& folder, std::size_t limit) {
    log_.push_back("FindFirstFile(" + folder + "*)");
    std::set<std::string> names;
    auto take = [&](const std::string& path) {
        if (path.size() <= folder.size() || path.compare(0, folder.size(), folder) != 0) return;
        const std::size_t separator = path.find('\\', folder.size());
        if (separator != std::string::npos) names.insert(path.substr(folder.size(), separator - folder.size()));
    };
    for (const auto& [path, bytes] : contents) take(path);
    for (const std::string& made : folders) take(made);
    std::vector<std::string> listed(names.begin(), names.end());
    if (listed.size() > limit) listed.resize(limit);
    return listed;
}

std::uint32_t FakeProcesses::processOf(WindowHandle window) {
    const auto owner = owners.find(window);
    return owner == owners.end() ? 0 : owner->second;
}

std::string FakeProcesses::imagePath(std::uint32_t processId) {
    log_.push_back("QueryFullProcessImageName(" + std::to_string(processId) + ")");
    const auto image = images.find(processId);
    return image == images.end() ? std::string() : image->second;
}

std::vector<std::uint32_t> FakeProcesses::childProcesses(WindowHandle window) {
    log_.push_back("EnumChildWindows(" + std::to_string(window) + ")");
    const auto found = children.find(window);
    return found == children.end() ? std::vector<std::uint32_t>{} : found->second;
}

std::unique_ptr<TcpSocket> FakeNetwork::createSocket(SocketEvents& events) {
    log_.push_back("socket()");
    if (!canCreate) return nullptr;
    ++created;
    auto socket = std::make_unique<FakeSocket>(*this, events);
    last = socket.get();
    return socket;
}

FakeSocket::~FakeSocket() {
    network_.log_.push_back("closesocket()");
    if (network_.last == this) network_.last = nullptr;
}

int FakeSocket::connect(const std::string& dottedAddress, std::uint16_t p) {
    network_.log_.push_back("connect(" + dottedAddress + ":" + std::to_string(p) + ")");
    port = p;
    return network_.connectResult;
}

int FakeSocket::receive(std::string& out) {
    if (receiveError) return receiveError;
    out += pending;
    pending.clear();
    return 0;
}

void FakeTray::addIcon(WindowHandle window, unsigned id, unsigned callbackMessage, const std::string& tip) {
    log_.push_back("Shell_NotifyIcon(NIM_ADD," + std::to_string(window) + "," + std::to_string(id) + "," +
                   std::to_string(callbackMessage) + "," + tip + ")");
    present = true;
    this->tip = tip;
}

void FakeTray::setTip(WindowHandle, unsigned, const std::string& text) {
    if (present) tip = text;
}

void FakeTray::removeIcon(WindowHandle window, unsigned id) {
    log_.push_back("Shell_NotifyIcon(NIM_DELETE," + std::to_string(window) + "," + std::to_string(id) + ")");
    present = false;
}

FakePlatform::FakePlatform()
    : platform{keyboard, clock, windows, shell, audio, mci, power, registry, profile, files, network, tray, probe, session,
               mouse, processes} {
    files.clock = &clock;
    profile.files = &files;
}

std::vector<std::string> FakePlatform::calls(const std::string& prefix) const {
    std::vector<std::string> result;
    for (const std::string& line : log)
        if (line.rfind(prefix, 0) == 0) result.push_back(line);
    return result;
}

}  // namespace kivra::fake
