// SPDX-License-Identifier: GPL-3.0-or-later
// A DLL that someone might put beside the program on Windows under the name
// of a DLL of Windows' own: as soon as it is loaded it writes the file
// "planted-code-ran" beside itself, so a check can tell whether its code
// ran. It exports nothing; a program that took it would fail on its first
// call into it.
#include <windows.h>

namespace {

void WriteMarker(HINSTANCE self) {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(self, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH)
        return;
    while (n > 0 && path[n - 1] != L'\\' && path[n - 1] != L'/')
        --n;
    const wchar_t name[] = L"planted-code-ran";
    if (n + sizeof name / sizeof *name > MAX_PATH)
        return;
    for (unsigned i = 0; i < sizeof name / sizeof *name; ++i)
        path[n + i] = name[i];
    HANDLE file =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE)
        CloseHandle(file);
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE self, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        WriteMarker(self);
    return TRUE;
}
