// BareClient: the least a WinLIRC client can be, as the benchmark's reference for Kivra. It
// connects to 127.0.0.1:PORT and types the key VK (down, up; the same scan code and flags as
// Kivra's) once for each line it receives. A window, WSAAsyncSelect, recv, keybd_event.
//   BareClient.exe PORT VK
#include <winsock2.h>
#include <windows.h>

#include <cstdlib>

namespace {
constexpr UINT kSocketMessage = WM_APP;
BYTE key = 'A';

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != kSocketMessage) return DefWindowProcW(window, message, wParam, lParam);
    if (WSAGETSELECTEVENT(lParam) == FD_CLOSE) PostQuitMessage(0);
    char bytes[4096];
    const int got = recv(static_cast<SOCKET>(wParam), bytes, sizeof bytes, 0);
    for (int i = 0; i < got; ++i)
        if (bytes[i] == '\n') {
            keybd_event(key, 69, KEYEVENTF_EXTENDEDKEY, 0);
            keybd_event(key, 69, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
        }
    return 0;
}
}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    wchar_t* rest = nullptr;
    const auto port = static_cast<u_short>(wcstoul(commandLine, &rest, 10));
    key = static_cast<BYTE>(wcstoul(rest, nullptr, 10));
    WSADATA data;
    WSAStartup(MAKEWORD(2, 2), &data);
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"BareClient";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowW(L"BareClient", L"BareClient", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    SOCKET link = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_port = htons(port);
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(link, reinterpret_cast<sockaddr*>(&server), sizeof server) != 0) return 1;
    WSAAsyncSelect(link, window, kSocketMessage, FD_READ | FD_CLOSE);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    return 0;
}
