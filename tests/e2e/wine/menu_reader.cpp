// SPDX-License-Identifier: GPL-3.0-or-later
// The part of the probe that reads system menus from inside the program:
// wine keeps a menu's items in the process that made it, so another process
// can find the menu but not read it. The probe has a thread of the program
// load this library; while it is being loaded it writes the system menu of
// each of the program's top-level windows, as that window's menu holds it
// now, to "menureader-PID.txt" in the temporary folder, and then declines to
// stay loaded. One line an item:
//   window=HANDLE command=restore|move|size|minimize|maximize|close|0xID|separator
//   state=enabled|grayed text=TEXT
#include <windows.h>

namespace {

struct Output {
    HANDLE file;
};

void Write(Output& out, const wchar_t* text) {
    const int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1)
        return;
    char buffer[1024];
    if (n > static_cast<int>(sizeof buffer))
        return;
    WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, n, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(out.file, buffer, static_cast<DWORD>(n - 1), &written, nullptr);
}

const wchar_t* CommandName(UINT id, wchar_t (&number)[16]) {
    switch (id & 0xFFF0) {
    case SC_RESTORE:
        return L"restore";
    case SC_MOVE:
        return L"move";
    case SC_SIZE:
        return L"size";
    case SC_MINIMIZE:
        return L"minimize";
    case SC_MAXIMIZE:
        return L"maximize";
    case SC_CLOSE:
        return L"close";
    default:
        wsprintfW(number, L"0x%x", id);
        return number;
    }
}

void WriteMenu(Output& out, HWND window) {
    if (!(GetWindowLongPtrW(window, GWL_STYLE) & WS_SYSMENU))
        return;
    HMENU menu = GetSystemMenu(window, FALSE);
    if (!menu)
        return;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_ID | MIIM_STATE | MIIM_FTYPE | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = 255;
        if (!GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &item))
            continue;
        wchar_t number[16];
        const wchar_t* command =
            (item.fType & MFT_SEPARATOR) ? L"separator" : CommandName(item.wID, number);
        const wchar_t* state = (item.fState & (MF_GRAYED | MF_DISABLED)) ? L"grayed" : L"enabled";
        wchar_t line[512];
        wsprintfW(line, L"window=%p command=%s state=%s text=%s\n", static_cast<void*>(window),
                  command, state, text);
        Write(out, line);
    }
}

BOOL CALLBACK EachWindow(HWND window, LPARAM data) {
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == GetCurrentProcessId())
        WriteMenu(*reinterpret_cast<Output*>(data), window);
    return TRUE;
}

void WriteMenus() {
    wchar_t folder[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, folder);
    if (n == 0 || n >= MAX_PATH - 40)
        return;
    wchar_t path[MAX_PATH], part[MAX_PATH];
    wsprintfW(path, L"%smenureader-%lu.txt", folder, GetCurrentProcessId());
    wsprintfW(part, L"%s.part", path);
    Output out{CreateFileW(part, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                           nullptr)};
    if (out.file == INVALID_HANDLE_VALUE)
        return;
    EnumWindows(EachWindow, reinterpret_cast<LPARAM>(&out));
    CloseHandle(out.file);
    // Whole or not at all: the probe waits for the finished file.
    MoveFileExW(part, path, MOVEFILE_REPLACE_EXISTING);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    WriteMenus();
    // Nothing of it stays in the program.
    return FALSE;
}
