#include "menu/MenuEditor.h"

#include <algorithm>
#include <utility>

namespace kivra {

namespace {

std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

MenuEntry NewItem(const std::string& caption) {
    MenuEntry entry;
    entry.caption = caption;
    return entry;
}

}  // namespace

const std::vector<std::string>& MenuCommandWords() {
    static const std::vector<std::string> words = {
        "OPEN",       "SENDKEY",      "WINDOWCLOSE", "WINDOWMINIMIZE", "WINDOWRESTORE", "SETACTIVEWINDOW",
        "VOLUMEUP",   "VOLUMEDOWN",   "MUTE",        "SCREENSAVER",    "MONITORPOWER",  "MYDOCS",
        "MYCOMP",     "EXPLORER",     "SHUTDOWN",    "CDDOOR"};
    return words;
}

const std::vector<std::string>& ShutdownWords() {
    static const std::vector<std::string> words = {"POWEROFF", "WAIT", "LOGOFF", "HIBERNATE"};
    return words;
}

ParameterHelp ParameterHelpOf(const std::string& command) {
    const std::string word = UpperAscii(command);
    if (word == "OPEN") return ParameterHelp::File;
    if (word == "SENDKEY") return ParameterHelp::KeyCombination;
    if (word == "WINDOWCLOSE" || word == "WINDOWMINIMIZE" || word == "WINDOWRESTORE" || word == "SETACTIVEWINDOW")
        return ParameterHelp::WindowTitle;
    if (word == "SHUTDOWN") return ParameterHelp::ShutdownWord;
    if (command == kNoCommand || command.empty()) return ParameterHelp::None;
    const auto& words = MenuCommandWords();
    return std::find(words.begin(), words.end(), word) != words.end() ? ParameterHelp::None : ParameterHelp::Text;
}

void MenuEditor::load(MenuTree tree, MenuSource source) {
    tree_ = std::move(tree);
    source_ = std::move(source);
    selection_.reset();
    modified_ = false;
}

void MenuEditor::select(std::optional<MenuPath> path) {
    if (path && !tree_.find(*path)) path.reset();
    selection_ = std::move(path);
}

void MenuEditor::setCaption(const std::string& caption) {
    MenuEntry* entry = selectedEntry();
    if (!entry || entry->caption == caption) return;
    entry->caption = caption;
    changed();
}

void MenuEditor::setCommand(const std::string& command) {
    MenuEntry* entry = selectedEntry();
    if (!entry || entry->command == command) return;
    entry->command = command;
    changed();
}

void MenuEditor::setParameters(const std::string& parameters) {
    MenuEntry* entry = selectedEntry();
    if (!entry || entry->parameters == parameters) return;
    entry->parameters = parameters;
    changed();
}

void MenuEditor::insertAt(const MenuPath& path, MenuEntry entry) {
    std::vector<MenuEntry>* level = tree_.siblings(path);
    level->insert(level->begin() + static_cast<std::ptrdiff_t>(path.back()), std::move(entry));
    fitToPlace(path);
    selection_ = path;
    changed();
}

void MenuEditor::fitToPlace(const MenuPath& path) {
    std::vector<MenuEntry>& level = *tree_.siblings(path);
    MenuEntry& entry = level[path.back()];
    const std::size_t at = path.back();
    if (at > 0 && level[at - 1].hidden()) {
        if (!entry.hidden()) entry.notShown = NotShown::BeyondCount;
    } else if (at + 1 < level.size() && !level[at + 1].hidden()) {
        entry.notShown = NotShown::No;
    }
}

MenuEntry MenuEditor::take(const MenuPath& path) {
    std::vector<MenuEntry>* level = tree_.siblings(path);
    MenuEntry entry = std::move((*level)[path.back()]);
    level->erase(level->begin() + static_cast<std::ptrdiff_t>(path.back()));
    return entry;
}

namespace {
std::size_t FirstHidden(const std::vector<MenuEntry>& level) {
    std::size_t at = 0;
    while (at < level.size() && !level[at].hidden()) ++at;
    return at;
}
}  // namespace

MenuPath MenuEditor::nextPlace() const {
    if (!selection_) return MenuPath{FirstHidden(tree_.items)};
    MenuPath at = *selection_;
    ++at.back();
    return at;
}

void MenuEditor::addAfter() {
    insertAt(nextPlace(), NewItem(kNewItemCaption));
}

bool MenuEditor::addChild() {
    MenuEntry* parent = selectedEntry();
    if (!parent) {
        addAfter();
        return true;
    }
    if (parent->isSeparator()) return false;  // the remote never opens a separator
    MenuPath at = *selection_;
    at.push_back(FirstHidden(parent->children));
    insertAt(at, NewItem(kNewItemCaption));
    return true;
}

void MenuEditor::addSeparator() {
    insertAt(nextPlace(), NewItem("-"));
}

void MenuEditor::remove() {
    if (!selectedEntry()) return;
    MenuPath at = *selection_;
    take(at);
    changed();
    const std::vector<MenuEntry>* level = tree_.siblings(at);
    if (at.back() < level->size()) {
        selection_ = at;
    } else if (at.back() > 0) {
        --at.back();
        selection_ = at;
    } else {
        at.pop_back();
        selection_ = at.empty() ? std::nullopt : std::optional<MenuPath>(at);
    }
}

bool MenuEditor::moveUp() {
    MenuEntry* entry = selectedEntry();
    if (!entry || selection_->back() == 0) return false;
    MenuPath at = *selection_;
    --at.back();
    if (entry->hidden() && !tree_.find(at)->hidden()) {  // into the count
        entry->notShown = NotShown::No;
        changed();
        return true;
    }
    MenuEntry moved = take(*selection_);
    insertAt(at, std::move(moved));
    return true;
}

bool MenuEditor::moveDown() {
    MenuEntry* entry = selectedEntry();
    if (!entry || selection_->back() + 1 >= tree_.siblings(*selection_)->size()) return false;
    MenuPath at = *selection_;
    ++at.back();
    if (!entry->hidden() && tree_.find(at)->hidden()) {  // out of the count
        entry->notShown = NotShown::BeyondCount;
        changed();
        return true;
    }
    MenuEntry moved = take(*selection_);
    insertAt(at, std::move(moved));
    return true;
}

bool MenuEditor::moveIn() {
    if (!selectedEntry() || selection_->back() == 0) return false;
    MenuPath before = *selection_;
    --before.back();
    if (tree_.find(before)->isSeparator()) return false;
    MenuEntry entry = take(*selection_);
    const std::vector<MenuEntry>& into = tree_.find(before)->children;
    MenuPath at = before;
    at.push_back(entry.hidden() ? into.size() : FirstHidden(into));
    insertAt(at, std::move(entry));
    return true;
}

bool MenuEditor::moveOut() {
    if (!selectedEntry() || selection_->size() < 2) return false;
    MenuEntry entry = take(*selection_);
    MenuPath at(selection_->begin(), selection_->end() - 1);
    ++at.back();
    insertAt(at, std::move(entry));
    return true;
}

}  // namespace kivra
