// SPDX-License-Identifier: GPL-3.0-or-later
// What Windows itself says about a running program's windows, read from a
// process of its own beside it: which top-level windows the program has, which
// owns which, which get a taskbar button, where they are, what the system menu
// of each offers; and what the program answers when Windows asks it to end the
// session. The end-to-end scripts run it under wine next to the program.
//
//   probe windows EXE            one line per top-level window of EXE's processes
//   probe syscommand EXE TITLE minimize|restore|close
//                                posts WM_SYSCOMMAND to EXE's window titled TITLE
//   probe endsession EXE TITLE   sends WM_QUERYENDSESSION, prints the answer,
//                                then WM_ENDSESSION when it was yes
//   probe resources FILE         the icon and version resources of an executable
//   probe syscolor INDEX         a system colour as "r,g,b"
//   probe sysmenu EXE TITLE      opens the window's system menu, prints where it shows
//   probe menuitems EXE TITLE    the items of the window's system menu as the program
//                                holds them now, one "command= state= text=" line each
//                                (read inside the program by menureader.dll)
//   probe iconpixels FILE        MAINICON's pixels, as Windows loads them
//   probe taskbarbutton EXE TITLE  where wine's own taskbar shows the window's button
//   probe trayidle               returns once wine's taskbar has handled what it was
//                                sent so far (it is back in its message loop)
//   probe dpiawareness EXE TITLE   the DPI awareness the window runs with: "awareness=N
//                                (0 unaware, 1 system, 2 per monitor) v2=yes|no"
//   probe shortcut FILE.lnk      what a shortcut starts: "target= arguments= workdir=
//                                icon= description=", one a line, as the shell reads it
//   probe load FILE              loads the library FILE into the probe: "loaded" or "not loaded"
//   probe hasfont NAME           "yes" when Windows has a font of that family, else "no"
//   probe textink NAME HEIGHT STYLE TEXT
//                                TEXT as Windows itself draws it in that font (a
//                                character height in pixels, as a description gives
//                                it: negative; STYLE regular or bolditalic), one row
//                                of '#' (ink) and '.' a line, cut to the ink's
//                                bounding box
//
// EXE is an executable's file name (any case), TITLE a window title; the probe
// prints UTF-8 and ends with exit code 0, or 2 when it cannot do what it was asked.
#include <windows.h>

#include <objbase.h>
#include <shlobj.h>
#include <shobjidl.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

namespace {

std::string Utf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
    return out;
}

std::wstring Lower(std::wstring text) {
    for (wchar_t& c : text)
        c = static_cast<wchar_t>(towlower(c));
    return text;
}

std::wstring BaseName(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

std::wstring ProcessImage(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (!process)
        return {};
    wchar_t buffer[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    std::wstring image;
    if (QueryFullProcessImageNameW(process, 0, buffer, &size))
        image.assign(buffer, size);
    CloseHandle(process);
    return image;
}

std::wstring Title(HWND window) {
    wchar_t buffer[512];
    const int n = GetWindowTextW(window, buffer, 512);
    return std::wstring(buffer, static_cast<size_t>(n > 0 ? n : 0));
}

struct Search {
    std::wstring exe;
    std::vector<HWND> windows;
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<Search*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (Lower(BaseName(ProcessImage(pid))) == search->exe)
        search->windows.push_back(window);
    return TRUE;
}

std::vector<HWND> WindowsOf(const wchar_t* exe) {
    Search search{Lower(exe), {}};
    EnumWindows(Collect, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

HWND FindTitled(const wchar_t* exe, const wchar_t* title) {
    for (HWND window : WindowsOf(exe))
        if (Title(window) == title)
            return window;
    return nullptr;
}

// The taskbar's own rule: a shown top-level window gets a button when it asks
// for one (WS_EX_APPWINDOW), or when it has no owner and is no tool window.
bool HasTaskbarButton(HWND window) {
    if (!IsWindowVisible(window))
        return false;
    const LONG_PTR ex = GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (ex & WS_EX_APPWINDOW)
        return true;
    return !GetWindow(window, GW_OWNER) && !(ex & WS_EX_TOOLWINDOW);
}

// The commands of the window's system menu, as its menu holds them now.
std::string SystemMenu(HWND window) {
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU))
        return "none";
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return "none";
    struct Name {
        UINT id;
        const char* name;
    };
    static const Name names[] = {{SC_RESTORE, "restore"},   {SC_MOVE, "move"},
                                 {SC_SIZE, "size"},         {SC_MINIMIZE, "minimize"},
                                 {SC_MAXIMIZE, "maximize"}, {SC_CLOSE, "close"}};
    std::string out;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT id = GetMenuItemID(menu, i);
        if (id == 0 || id == static_cast<UINT>(-1))
            continue; // separators and submenus
        std::string name;
        for (const Name& n : names)
            if (n.id == (id & 0xFFF0))
                name = n.name;
        if (name.empty()) {
            char number[16];
            std::snprintf(number, sizeof number, "0x%x", id);
            name = number;
        }
        if (!out.empty())
            out += ',';
        out += name;
    }
    return out.empty() ? "empty" : out;
}

void Describe(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    RECT c{};
    GetClientRect(window, &c);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    HWND owner = GetWindow(window, GW_OWNER);
    DWORD_PTR icon = 0;
    SendMessageTimeoutW(window, WM_GETICON, ICON_BIG, 0, SMTO_ABORTIFHUNG, 2000, &icon);
    const bool bigIcon = icon != 0;
    std::printf("window=%p owner=%p visible=%d taskbar=%d iconic=%d zoomed=%d "
                "rect=%ld,%ld,%ld,%ld client=%ld,%ld,%ld,%ld style=0x%08lx exstyle=0x%08lx "
                "sysmenu=%s icon=%d foreground=%d title=%s\n",
                static_cast<void*>(window), static_cast<void*>(owner),
                IsWindowVisible(window) ? 1 : 0, HasTaskbarButton(window) ? 1 : 0,
                IsIconic(window) ? 1 : 0, IsZoomed(window) ? 1 : 0, r.left, r.top, r.right - r.left,
                r.bottom - r.top, origin.x, origin.y, c.right - c.left, c.bottom - c.top,
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_STYLE)),
                static_cast<unsigned long>(GetWindowLongPtrW(window, GWL_EXSTYLE)),
                SystemMenu(window).c_str(), bigIcon ? 1 : 0,
                window == GetForegroundWindow() ? 1 : 0, Utf8(Title(window)).c_str());
}

// The button of wine's own taskbar (explorer's, on a desktop of its own with
// the shell) that stands for the window: a child of Shell_TrayWnd whose
// control id is the window's handle. Its rectangle on the desktop, or 2.
int TaskbarButton(const wchar_t* exe, const wchar_t* title) {
    HWND window = FindTitled(exe, title);
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    if (!window || !tray)
        return 2;
    for (HWND button = GetWindow(tray, GW_CHILD); button; button = GetWindow(button, GW_HWNDNEXT)) {
        if (HWND(GetWindowLongPtrW(button, GWLP_ID)) != window || !IsWindowVisible(button))
            continue;
        RECT r{};
        GetWindowRect(button, &r);
        std::printf("button=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    return 2;
}

int TrayIdle() {
    HWND tray = FindWindowW(L"Shell_TrayWnd", nullptr);
    DWORD_PTR result = 0;
    return tray && SendMessageTimeoutW(tray, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result) ? 0 : 2;
}

int Windows(const wchar_t* exe) {
    for (HWND window : WindowsOf(exe))
        Describe(window);
    return 0;
}

int SysCommand(const wchar_t* exe, const wchar_t* title, const wchar_t* what) {
    HWND window = FindTitled(exe, title);
    if (!window) {
        std::fprintf(stderr, "probe: no window titled %s\n", Utf8(title).c_str());
        return 2;
    }
    const std::wstring w = what;
    WPARAM command = 0;
    if (w == L"minimize")
        command = SC_MINIMIZE;
    else if (w == L"restore")
        command = SC_RESTORE;
    else if (w == L"close")
        command = SC_CLOSE;
    else
        return 2;
    // As the taskbar does: a posted command, handled by the program's own loop.
    return PostMessageW(window, WM_SYSCOMMAND, command, 0) ? 0 : 2;
}

int EndSession(const wchar_t* exe, const wchar_t* title) {
    HWND window = FindTitled(exe, title);
    if (!window) {
        std::fprintf(stderr, "probe: no window titled %s\n", Utf8(title).c_str());
        return 2;
    }
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG,
                             5000, &answer)) {
        std::printf("query=timeout\n");
        return 0;
    }
    std::printf("query=%s\n", answer ? "yes" : "no");
    std::fflush(stdout);
    if (answer)
        SendMessageTimeoutW(window, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF, SMTO_ABORTIFHUNG, 5000,
                            &answer);
    return 0;
}

struct MenuSearch {
    DWORD pid;
    HWND menu;
};

BOOL CALLBACK FindMenuWindow(HWND window, LPARAM data) {
    auto* search = reinterpret_cast<MenuSearch*>(data);
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t name[16];
    if (pid == search->pid && IsWindowVisible(window) && GetClassNameW(window, name, 16) &&
        std::wcscmp(name, L"#32768") == 0) {
        search->menu = window;
        return FALSE;
    }
    return TRUE;
}

// Opens the window's system menu as Alt+Space does, in the program's own
// loop, and prints where the menu shows; the menu stays open. Reading its
// items from another process is what wine does not do, so the script reads
// the menu's pixels.
int ShowSystemMenu(const wchar_t* exe, const wchar_t* title) {
    HWND window = FindTitled(exe, title);
    if (!window) {
        std::fprintf(stderr, "probe: no window titled %s\n", Utf8(title).c_str());
        return 2;
    }
    MenuSearch search{0, nullptr};
    GetWindowThreadProcessId(window, &search.pid);
    PostMessageW(window, WM_SYSCOMMAND, SC_KEYMENU, L' ');
    for (int i = 0; i < 100 && !search.menu; ++i) {
        Sleep(50);
        EnumWindows(FindMenuWindow, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.menu)
        return 2;
    Sleep(200);
    RECT r{};
    GetWindowRect(search.menu, &r);
    std::printf("menu=%ld,%ld,%ld,%ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
    return 0;
}

// Has a thread of the program load menureader.dll (beside the probe), which
// writes the program's system menus to a file in the temporary folder, and
// prints the lines of the window titled TITLE.
int MenuItems(const wchar_t* exe, const wchar_t* title) {
    HWND window = FindTitled(exe, title);
    if (!window) {
        std::fprintf(stderr, "probe: no window titled %s\n", Utf8(title).c_str());
        return 2;
    }
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return 2;
    std::wstring library(self, n);
    library = library.substr(0, library.find_last_of(L"\\/") + 1) + L"menureader.dll";
    wchar_t folder[MAX_PATH];
    if (!GetTempPathW(MAX_PATH, folder))
        return 2;
    const std::wstring file =
        std::wstring(folder) + L"menureader-" + std::to_wstring(pid) + L".txt";
    DeleteFileW(file.c_str());

    HANDLE process = OpenProcess(PROCESS_CREATE_THREAD | PROCESS_QUERY_INFORMATION |
                                     PROCESS_VM_OPERATION | PROCESS_VM_WRITE | SYNCHRONIZE,
                                 FALSE, pid);
    if (!process) {
        std::fprintf(stderr, "probe: cannot open the program's process\n");
        return 2;
    }
    const SIZE_T bytes = (library.size() + 1) * sizeof(wchar_t);
    void* remote =
        VirtualAllocEx(process, nullptr, bytes, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    HANDLE thread = nullptr;
    if (remote && WriteProcessMemory(process, remote, library.c_str(), bytes, nullptr)) {
        // kernel32 stands at the same place in every process.
        auto load = reinterpret_cast<LPTHREAD_START_ROUTINE>(reinterpret_cast<void*>(
            GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "LoadLibraryW")));
        thread = CreateRemoteThread(process, nullptr, 0, load, remote, 0, nullptr);
    }
    if (thread) {
        WaitForSingleObject(thread, 10000);
        CloseHandle(thread);
    }
    if (remote)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    if (!thread) {
        std::fprintf(stderr, "probe: cannot start a thread in the program\n");
        return 2;
    }

    HANDLE in = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "probe: the program wrote no menus\n");
        return 2;
    }
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(in, buffer, sizeof buffer, &got, nullptr) && got > 0)
        text.append(buffer, got);
    CloseHandle(in);
    DeleteFileW(file.c_str());
    char handle[32];
    std::snprintf(handle, sizeof handle, "window=%p ", static_cast<void*>(window));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string line = text.substr(start, end - start);
        // (its handles may be written in capitals)
        std::string head = line.substr(0, std::strlen(handle));
        for (char& c : head)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == handle)
            std::printf("%s\n", line.substr(std::strlen(handle)).c_str());
        start = end + 1;
    }
    return 0;
}

BOOL CALLBACK ListIconGroup(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR) {
    if (IS_INTRESOURCE(name))
        std::printf("icon-group=#%u\n", static_cast<unsigned>(reinterpret_cast<ULONG_PTR>(name)));
    else
        std::printf("icon-group=%s\n", Utf8(name).c_str());
    return TRUE;
}

int Resources(const wchar_t* file) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (!module) {
        std::fprintf(stderr, "probe: cannot open %s\n", Utf8(file).c_str());
        return 2;
    }
    EnumResourceNamesW(module, RT_GROUP_ICON, ListIconGroup, 0);
    // MAINICON's pictures: size and colour depth of each, from its group.
    if (HRSRC group = FindResourceW(module, L"MAINICON", RT_GROUP_ICON)) {
        auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, group)));
        const WORD count = *reinterpret_cast<const WORD*>(data + 4);
        for (WORD i = 0; i < count; ++i) {
            const BYTE* entry = data + 6 + 14 * i;
            const int width = entry[0] ? entry[0] : 256;
            const int height = entry[1] ? entry[1] : 256;
            const int colours = entry[2];
            const WORD bits = *reinterpret_cast<const WORD*>(entry + 6);
            std::printf("mainicon=%dx%d colours=%d bits=%u\n", width, height, colours, bits);
        }
    }
    FreeLibrary(module);

    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(file, &handle);
    std::vector<BYTE> info(size);
    if (size && GetFileVersionInfoW(file, 0, size, info.data())) {
        VS_FIXEDFILEINFO* fixed = nullptr;
        UINT length = 0;
        if (VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length) && fixed)
            std::printf("file-version=%u.%u.%u.%u\n", unsigned(HIWORD(fixed->dwFileVersionMS)),
                        unsigned(LOWORD(fixed->dwFileVersionMS)),
                        unsigned(HIWORD(fixed->dwFileVersionLS)),
                        unsigned(LOWORD(fixed->dwFileVersionLS)));
        else
            // (once in some hundred runs under load this read found nothing;
            // the row then says why)
            std::printf("file-version=unreadable, error %lu, %u bytes\n", GetLastError(),
                        unsigned(size));
        struct Translation {
            WORD language;
            WORD codePage;
        }* translation = nullptr;
        if (VerQueryValueW(info.data(), L"\\VarFileInfo\\Translation",
                           reinterpret_cast<void**>(&translation), &length) &&
            length >= sizeof *translation) {
            for (const wchar_t* key : {L"ProductName", L"FileDescription", L"FileVersion",
                                       L"ProductVersion", L"OriginalFilename"}) {
                wchar_t path[128];
                std::swprintf(path, 128, L"\\StringFileInfo\\%04x%04x\\%ls", translation->language,
                              translation->codePage, key);
                wchar_t* value = nullptr;
                if (VerQueryValueW(info.data(), path, reinterpret_cast<void**>(&value), &length))
                    std::printf("%s=%s\n", Utf8(key).c_str(), Utf8(value).c_str());
            }
        }
    }
    return 0;
}

// MAINICON's 32x32 picture as Windows loads it from the executable, one
// pixel a line as 0xAARRGGBB in decimal, transparent pixels as 0.
int IconPixels(const wchar_t* file) {
    HMODULE module = LoadLibraryExW(file, nullptr, LOAD_LIBRARY_AS_DATAFILE);
    HICON icon = module ? static_cast<HICON>(
                              LoadImageW(module, L"MAINICON", IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR))
                        : nullptr;
    ICONINFO info{};
    if (!icon || !GetIconInfo(icon, &info)) {
        std::fprintf(stderr, "probe: no MAINICON in %s\n", Utf8(file).c_str());
        return 2;
    }
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = 32;
    format.bmiHeader.biHeight = -32; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> colour(32 * 32), mask(32 * 32);
    HDC screen = GetDC(nullptr);
    GetDIBits(screen, info.hbmColor, 0, 32, colour.data(), &format, DIB_RGB_COLORS);
    GetDIBits(screen, info.hbmMask, 0, 32, mask.data(), &format, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    for (size_t i = 0; i < colour.size(); ++i) {
        const unsigned long pixel =
            (mask[i] & 0xFFFFFF) ? 0 : 0xFF000000ul | (colour[i] & 0xFFFFFF);
        std::printf("%lu\n", pixel);
    }
    return 0;
}

BOOL CALLBACK CountFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM data) {
    ++*reinterpret_cast<int*>(data);
    return TRUE;
}

int HasFont(const wchar_t* name) {
    LOGFONTW wanted{};
    wanted.lfCharSet = DEFAULT_CHARSET;
    std::wcsncpy(wanted.lfFaceName, name, LF_FACESIZE - 1);
    int found = 0;
    HDC screen = GetDC(nullptr);
    EnumFontFamiliesExW(screen, &wanted, CountFamily, reinterpret_cast<LPARAM>(&found), 0);
    ReleaseDC(nullptr, screen);
    std::printf("%s\n", found ? "yes" : "no");
    return 0;
}

// Black on white in a bitmap of its own, without smoothing: what the font's
// own pixels are, to be laid beside the program's.
int TextInk(const wchar_t* name, int height, const std::wstring& style, const wchar_t* text) {
    if (style != L"regular" && style != L"bolditalic")
        return 2;
    const bool boldItalic = style == L"bolditalic";
    const int w = 400;
    const int h = 64;
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = w;
    format.bmiHeader.biHeight = -h; // top-down
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap)
        return 2;
    HGDIOBJ old = SelectObject(dc, bitmap);
    HFONT font = CreateFontW(height, 0, 0, 0, boldItalic ? FW_BOLD : FW_NORMAL, boldItalic, FALSE,
                             FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                             NONANTIALIASED_QUALITY, DEFAULT_PITCH, name);
    HGDIOBJ oldFont = SelectObject(dc, font);
    RECT all{0, 0, w, h};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc, RGB(0, 0, 0));
    SetBkMode(dc, TRANSPARENT);
    TextOutW(dc, 8, 8, text, static_cast<int>(std::wcslen(text)));
    GdiFlush();
    const auto* pixel = static_cast<const DWORD*>(bits);
    auto ink = [&](int x, int y) {
        const DWORD p = pixel[y * w + x];
        return ((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF)) / 3 < 128;
    };
    int left = w, right = -1, top = h, bottom = -1;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (ink(x, y)) {
                left = x < left ? x : left;
                right = x > right ? x : right;
                top = y < top ? y : top;
                bottom = y > bottom ? y : bottom;
            }
    for (int y = top; y <= bottom; ++y) {
        std::string row;
        for (int x = left; x <= right; ++x)
            row += ink(x, y) ? '#' : '.';
        std::printf("%s\n", row.c_str());
    }
    SelectObject(dc, oldFont);
    DeleteObject(font);
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    return 0;
}

// The DPI awareness Windows gives the window (its thread's, as the process set it).
int DpiAwareness(const wchar_t* exe, const wchar_t* title) {
    HWND window = FindTitled(exe, title);
    if (!window)
        return 2;
    const DPI_AWARENESS_CONTEXT context = GetWindowDpiAwarenessContext(window);
    std::printf("awareness=%d v2=%s\n", int(GetAwarenessFromDpiAwarenessContext(context)),
                AreDpiAwarenessContextsEqual(context, DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)
                    ? "yes"
                    : "no");
    return 0;
}

// What the shell reads from a shortcut file: the program it starts, in which
// folder, with which icon.
int Shortcut(const wchar_t* file) {
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 2;
    IShellLinkW* link = nullptr;
    IPersistFile* persist = nullptr;
    int status = 2;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                   reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&persist))) &&
        SUCCEEDED(persist->Load(file, STGM_READ))) {
        wchar_t text[MAX_PATH * 2] = {};
        int index = 0;
        link->GetPath(text, MAX_PATH * 2, nullptr, SLGP_RAWPATH);
        std::printf("target=%s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetArguments(text, MAX_PATH * 2);
        std::printf("arguments=%s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetWorkingDirectory(text, MAX_PATH * 2);
        std::printf("workdir=%s\n", Utf8(text).c_str());
        text[0] = 0;
        link->GetIconLocation(text, MAX_PATH * 2, &index);
        std::printf("icon=%s,%d\n", Utf8(text).c_str(), index);
        text[0] = 0;
        link->GetDescription(text, MAX_PATH * 2);
        std::printf("description=%s\n", Utf8(text).c_str());
        status = 0;
    }
    if (persist)
        persist->Release();
    if (link)
        link->Release();
    CoUninitialize();
    return status;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring command = argc > 1 ? argv[1] : L"";
    if (command == L"windows" && argc == 3)
        return Windows(argv[2]);
    if (command == L"syscommand" && argc == 5)
        return SysCommand(argv[2], argv[3], argv[4]);
    if (command == L"endsession" && argc == 4)
        return EndSession(argv[2], argv[3]);
    if (command == L"resources" && argc == 3)
        return Resources(argv[2]);
    if (command == L"iconpixels" && argc == 3)
        return IconPixels(argv[2]);
    if (command == L"dpiawareness" && argc == 4)
        return DpiAwareness(argv[2], argv[3]);
    if (command == L"trayidle" && argc == 2)
        return TrayIdle();
    if (command == L"taskbarbutton" && argc == 4)
        return TaskbarButton(argv[2], argv[3]);
    if (command == L"shortcut" && argc == 3)
        return Shortcut(argv[2]);
    if (command == L"sysmenu" && argc == 4)
        return ShowSystemMenu(argv[2], argv[3]);
    if (command == L"menuitems" && argc == 4)
        return MenuItems(argv[2], argv[3]);
    if (command == L"load" && argc == 3) {
        std::printf("%s\n", LoadLibraryW(argv[2]) ? "loaded" : "not loaded");
        return 0;
    }
    if (command == L"hasfont" && argc == 3)
        return HasFont(argv[2]);
    if (command == L"textink" && argc == 6)
        return TextInk(argv[2], static_cast<int>(std::wcstol(argv[3], nullptr, 10)), argv[4],
                       argv[5]);
    if (command == L"hold" && argc == 2) {
        // Runs until its input ends: while it runs, this Windows' server does
        // not end between the programs its session starts.
        std::printf("held\n");
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    if (command == L"syscolor" && argc == 3) {
        const DWORD c = GetSysColor(static_cast<int>(std::wcstol(argv[2], nullptr, 10)));
        std::printf("%u,%u,%u\n", unsigned(GetRValue(c)), unsigned(GetGValue(c)),
                    unsigned(GetBValue(c)));
        return 0;
    }
    std::fprintf(stderr,
                 "usage: probe windows EXE | syscommand EXE TITLE minimize|restore|close | "
                 "endsession EXE TITLE | resources FILE | syscolor INDEX | hold | sysmenu EXE "
                 "TITLE | menuitems EXE TITLE | iconpixels FILE | dpiawareness EXE TITLE | "
                 "trayidle | taskbarbutton EXE TITLE | "
                 "shortcut FILE.lnk | load FILE | hasfont NAME | textink NAME HEIGHT STYLE TEXT\n");
    return 2;
}
