// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/windows/WindowsShell.h"

#include "ui/platform/windows/TaskbarClick.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <windows.h>

#include <cmath>
#include <utility>
#include <vector>

namespace {

HWND Handle(QWidget& widget) {
    return reinterpret_cast<HWND>(widget.winId());
}

QMargins FrameOf(HWND window) {
    RECT r{0, 0, 0, 0};
    const DWORD style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
    const DWORD exStyle = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
    if (!AdjustWindowRectEx(&r, style, FALSE, exStyle))
        return FramePlacement::ClassicFrame;
    return QMargins(-r.left, -r.top, r.right, r.bottom);
}

// A form's frame as Windows itself draws it round the form's client area:
// known as soon as the window exists, so the first placement is already right.
class WindowsPlacement final : public FramePlacement {
public:
    explicit WindowsPlacement(QWidget& window) : FramePlacement(window) {
        FrameStated(FrameOf(Handle(window)));
    }

protected:
    QSize MinimumFrame() const override {
        return QSize(GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK));
    }
};

} // namespace

// Log-off and shutdown: the program agrees at once and ends as after a close.
class WindowsShell::SessionFilter final : public QAbstractNativeEventFilter {
public:
    explicit SessionFilter(std::function<void()> terminate) : FTerminate(std::move(terminate)) {}

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* result) override {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        switch (msg->message) {
        case WM_QUERYENDSESSION:
            *result = TRUE;
            return true;
        case WM_ENDSESSION:
            if (msg->wParam && FTerminate)
                FTerminate();
            *result = 0;
            return true;
        default:
            return false;
        }
    }

private:
    std::function<void()> FTerminate;
};

std::unique_ptr<Shell> Shell::Make(Requests requests) {
    // Qt offscreen, say: no window of Windows' own.
    if (QGuiApplication::platformName() != QLatin1String("windows"))
        return std::make_unique<OwnerShell>(std::move(requests));
    return std::make_unique<WindowsShell>(std::move(requests));
}

WindowsShell::WindowsShell(Requests requests)
    : OwnerShell(std::move(requests)), FTaskbarClick(std::make_unique<TaskbarClick>()) {
    FSession = std::make_unique<SessionFilter>(Asked().End);
    QCoreApplication::instance()->installNativeEventFilter(FSession.get());
}

WindowsShell::~WindowsShell() {
    Release();
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(FSession.get());
}

QString Shell::ExecutablePath() {
    // Paths may be longer than MAX_PATH; the buffer grows until the path fits.
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, buffer.data(), DWORD(buffer.size()));
        if (n == 0)
            return {};
        if (n < buffer.size())
            return QString::fromWCharArray(buffer.data(), int(n));
        buffer.resize(buffer.size() * 2);
    }
}

void WindowsShell::PrepareOwnerWindow(QWidget& owner) {
    const HWND window = Handle(owner);
    // A captioned popup: minimizable from the taskbar, with a system menu,
    // never sized or maximized; with no size it draws nothing on the screen.
    SetWindowLongPtrW(window, GWL_STYLE,
                      WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX);
    SetWindowLongPtrW(window, GWL_EXSTYLE,
                      GetWindowLongPtrW(window, GWL_EXSTYLE) & ~LONG_PTR(WS_EX_TOOLWINDOW));
    if (HMENU menu = GetSystemMenu(window, FALSE)) {
        for (UINT command : {SC_MAXIMIZE, SC_SIZE, SC_MOVE})
            DeleteMenu(menu, command, MF_BYCOMMAND);
    }
    // The taskbar entry and the task switcher show the executable's MAINICON.
    const HINSTANCE module = GetModuleHandleW(nullptr);
    for (const auto& [kind, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
        const int size = GetSystemMetrics(metric);
        if (HANDLE icon = LoadImageW(module, L"MAINICON", IMAGE_ICON, size, size, LR_SHARED))
            SendMessageW(window, WM_SETICON, WPARAM(kind), LPARAM(icon));
    }
}

void WindowsShell::MainWindowShown(QWidget& window, QWidget& owner) {
    // From now on, when the owner is shown: a taskbar click that activates it.
    FTaskbarClick->Follow(owner, window);
    // No size of its own, at the screen's centre: only after showing, since
    // Qt puts a window where it thinks it belongs when it shows it.
    SetWindowPos(Handle(owner), nullptr, GetSystemMetrics(SM_CXSCREEN) / 2,
                 GetSystemMetrics(SM_CYSCREEN) / 2, 0, 0,
                 SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
}

void WindowsShell::PrepareMainWindow(QWidget& widget, QWidget& owner) {
    // Owned before it is first shown: the taskbar decides on a window's button
    // when the window appears. The owner's window is made for that now, ahead
    // of its showing, which Windows does not mind. Qt hands its own idea of
    // the owner to Windows whenever it shows the window, so the owner is
    // given to Qt.
    const HWND ownerHandle = Handle(owner);
    const HWND handle = Handle(widget);
    QWindow* window = widget.windowHandle();
    if (!window || !owner.windowHandle())
        return;
    window->setTransientParent(owner.windowHandle());
    SetWindowLongPtrW(handle, GWLP_HWNDPARENT, LONG_PTR(ownerHandle));
}

// Qt 6.8 rounds a font's ascent and descent each to the nearest pixel when
// its font engine places glyphs on whole pixels, as the Windows engines do
// for a hinted font (QFontEngine::initializeHeightMetrics; checked with Qt
// 6.8.2, while Qt 6.4.2 kept the fractions). Graphics::TextHeight rounds
// each up, as the classic desktop does: Liberation Sans at 11 pixels, the
// window font under wine, reaches 9.95 pixels above the baseline and 2.33
// below, a 13-pixel line, where the rounded metrics gave 12 and every form
// shrank to twelve thirteenths. An unhinted copy of the font keeps the
// fractions; it is only measured, never drawn. tests/e2e/test_windows.py
// shows the rounding on plain Qt (test_qt_rounds_the_metrics_of_a_hinted_font).
Graphics::TextMeasure WindowsShell::TextHeightMeasure() const {
    return [](const QFont& font) {
        QFont unhinted(font);
        unhinted.setHintingPreference(QFont::PreferNoHinting);
        const QFontMetricsF metrics(unhinted);
        return static_cast<int>(std::ceil(metrics.ascent()) + std::ceil(metrics.descent()));
    };
}

std::unique_ptr<FramePlacement> WindowsShell::MakePlacement(QWidget& window) {
    return std::make_unique<WindowsPlacement>(window);
}

std::optional<QRgb> WindowsShell::SystemColor(unsigned index) const {
    // COLORREF is 0x00BBGGRR.
    const DWORD c = GetSysColor(int(index));
    return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

Qt::WindowState WindowsShell::StartState() const {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    GetStartupInfoW(&info);
    if (!(info.dwFlags & STARTF_USESHOWWINDOW))
        return Qt::WindowNoState;
    switch (info.wShowWindow) {
    case SW_SHOWMAXIMIZED:
        return Qt::WindowMaximized;
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
        return Qt::WindowMinimized;
    default:
        return Qt::WindowNoState;
    }
}
