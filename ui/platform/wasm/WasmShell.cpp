// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's shell. The page is the program's whole desktop: no taskbar,
// no owner window, no system colours of its own and no session to end. The
// window is shown as Qt shows it, in the frame Qt's browser platform draws
// round it, whose margins are known as soon as the window exists.
#include "ui/platform/Shell.h"

#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <emscripten/val.h>

// In WasmEventLoop.cpp: tells the page something through an event on its window.
void DispatchPageEvent(const char* name, const emscripten::val& detail);

namespace {

class WasmPlacement : public FramePlacement {
public:
    using FramePlacement::FramePlacement;

protected:
    std::optional<QMargins> StatedFrame() override {
        Window().winId();
        if (const QWindow* window = Window().windowHandle())
            return window->frameMargins();
        return std::nullopt;
    }
};

class WasmShell : public Shell {
public:
    using Shell::Shell;
    std::unique_ptr<FramePlacement> MakePlacement(QWidget& window) override {
        return std::make_unique<WasmPlacement>(window);
    }

    // The page learns where the window's client area stands on the screen,
    // in the page's pixels, so that it can scroll a small screen to it.
    void ShowMainWindow(QWidget& window, std::function<void()> show, const QString& title,
                        const QIcon& icon) override {
        Shell::ShowMainWindow(window, std::move(show), title, icon);
        // Qt for WebAssembly's screen lies where its canvas lies on the page;
        // the form's place counts from the screen's corner.
        const QScreen* screen = window.screen();
        const QRect client =
            window.geometry().translated(screen ? -screen->geometry().topLeft() : QPoint());
        emscripten::val detail = emscripten::val::object();
        detail.set("x", client.x());
        detail.set("y", client.y());
        detail.set("width", client.width());
        detail.set("height", client.height());
        DispatchPageEvent("wertparameter-shown", detail);
    }
};

} // namespace

std::unique_ptr<Shell> Shell::Make(Requests requests) {
    return std::make_unique<WasmShell>(std::move(requests));
}

// The page loads the program by this name; it gives the application's title.
QString Shell::ExecutablePath() {
    return QStringLiteral("/Wertparameter");
}
