#include "toolkit/win32/GuiResources.h"

#include <set>
#include <string>

#include "platform/win32/SystemLibraries.h"
#include "toolkit/win32/Dpi.h"

namespace kivra::ui::win32 {

namespace {
LOGFONTW MessageLogFont(int dpi) {
    LOGFONTW logFont = MessageFontForDpi(dpi);
    if (logFont.lfFaceName[0]) return logFont;
    LOGFONTW fallback{};
    fallback.lfHeight = -ScalePixels(11, dpi);
    fallback.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(fallback.lfFaceName, L"Tahoma", LF_FACESIZE);
    return fallback;
}
}  // namespace

BufferedPaint::BufferedPaint(HDC target, const RECT& area)
    : target_(target), area_(area), dc_(CreateCompatibleDC(target)),
      bitmap_(CreateCompatibleBitmap(target, area.right - area.left, area.bottom - area.top)) {
    if (dc_ && bitmap_) previous_ = SelectObject(dc_, bitmap_.get());
}

BufferedPaint::~BufferedPaint() {
    if (previous_) {
        BitBlt(target_, area_.left, area_.top, area_.right - area_.left, area_.bottom - area_.top, dc_, 0, 0, SRCCOPY);
        SelectObject(dc_, previous_);
    }
    if (dc_) DeleteDC(dc_);
}

void Fill(HDC dc, const RECT& area, COLORREF color) {
    SetBkColor(dc, color);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
}

UniqueGdiObject CreateMessageFont(int dpi) {
    const LOGFONTW logFont = MessageLogFont(dpi);
    return UniqueGdiObject(CreateFontIndirectW(&logFont));
}

UniqueGdiObject CreateGuiFont(int pixelHeight, int dpi, bool bold) {
    LOGFONTW logFont = MessageLogFont(dpi);
    logFont.lfHeight = -ScalePixels(pixelHeight, dpi);
    logFont.lfWidth = 0;
    logFont.lfWeight = bold ? FW_BOLD : FW_NORMAL;
    return UniqueGdiObject(CreateFontIndirectW(&logFont));
}

HICON ProgramIcon(bool small) {
    const int width = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    const int height = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
    return static_cast<HICON>(
        LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, width, height, LR_SHARED));
}

HICON CreateProgramIcon(int size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON, size, size, 0));
}

void RegisterWindowClass(const wchar_t* name, WNDPROC procedure, HBRUSH background, UINT style) {
    static std::set<std::wstring> registered;
    if (!registered.insert(name).second) return;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.style = style;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = background;
    windowClass.hIcon = ProgramIcon(false);
    windowClass.hIconSm = ProgramIcon(true);
    windowClass.lpszClassName = name;
    RegisterClassExW(&windowClass);
}

void SetThemed(HWND control, bool themed) {
    // uxtheme is asked for at run time: without it there are no visual styles to switch off.
    using SetWindowThemeFunction = HRESULT(WINAPI*)(HWND, LPCWSTR, LPCWSTR);
    static const auto setWindowTheme =
        kivra::win32::SystemFunction<SetWindowThemeFunction>(L"uxtheme.dll", "SetWindowTheme");
    if (!setWindowTheme) return;
    if (themed)
        setWindowTheme(control, nullptr, nullptr);
    else
        setWindowTheme(control, L"", L"");
}

HWND CreateChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, DWORD exStyle, HWND parent, Rect at,
                 void* createParam) {
    static int nextId = 1000;
    HWND child = CreateWindowExW(exStyle, windowClass, text, WS_CHILD | style, at.x, at.y, at.width, at.height, parent,
                                 reinterpret_cast<HMENU>(static_cast<INT_PTR>(nextId++)), GetModuleHandleW(nullptr),
                                 createParam);
    return child;
}

}  // namespace kivra::ui::win32
