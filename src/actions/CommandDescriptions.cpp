#include "actions/CommandDescriptions.h"

#include <cctype>

namespace kivra {

std::string CommandDescription(const std::string& word) {
    struct Entry {
        const char* word;
        const char* description;
    };
    static const Entry kEntries[] = {
        {"OPEN", "открыть файл, папку или программу"},
        {"SENDKEY", "нажать сочетание клавиш"},
        {"WINDOWCLOSE", "закрыть окно по заголовку"},
        {"WINDOWMINIMIZE", "свернуть окно по заголовку"},
        {"WINDOWRESTORE", "развернуть окно по заголовку"},
        {"SETACTIVEWINDOW", "вывести окно по заголовку вперёд"},
        {"VOLUMEUP", "громкость на шаг выше"},
        {"VOLUMEDOWN", "громкость на шаг ниже"},
        {"MUTE", "выключить звук"},
        {"SCREENSAVER", "запустить хранитель экрана"},
        {"MONITORPOWER", "выключить монитор"},
        {"MYDOCS", "открыть «Мои документы»"},
        {"MYCOMP", "открыть «Мой компьютер»"},
        {"EXPLORER", "открыть Проводник"},
        {"SHUTDOWN", "выключить, усыпить компьютер или завершить сеанс"},
        {"CDDOOR", "открыть или закрыть лоток CD/DVD"},
    };
    std::string upper = word;
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    for (const Entry& entry : kEntries)
        if (upper == entry.word) return entry.description;
    return {};
}

}  // namespace kivra
