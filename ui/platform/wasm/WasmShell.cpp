// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's shell. The page is the program's whole desktop: no taskbar,
// no owner window, no system colours of its own and no session to end. The
// window is shown as Qt shows it, in the frame Qt's browser platform draws
// round it, whose margins the page's layout gives once the window is shown.
#include "ui/platform/Shell.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <QtGlobal>

#include <emscripten/val.h>

#include <map>

// In WasmEventLoop.cpp: tells the page something through an event on its window.
void DispatchPageEvent(const char* name, const emscripten::val& detail);

namespace {

// Qt for WebAssembly draws the frame as elements of the page (a border and
// a title bar of its own) and measures its margins off their layout, which
// a hidden window does not have: its margins are none until it is shown
// (checked with Qt 6.8.2, and a plain Qt page's row in tests/e2e/test_browser.py
// shows it; 6.4.2 gave them from the start). Shown, the window is put inside
// the measured frame before the browser draws it.
class WasmPlacement : public FramePlacement {
public:
    using FramePlacement::FramePlacement;

    void Shown() {
        if (const std::optional<QMargins> frame = StatedFrame())
            FrameStated(*frame);
    }

protected:
    bool AskForFrame() override { return true; }
    std::optional<QMargins> StatedFrame() override {
        const QWindow* window = Window().windowHandle();
        if (!window || !window->isVisible())
            return std::nullopt;
        const QMargins frame = window->frameMargins();
        if (frame.isNull())
            return std::nullopt;
        return frame;
    }
};

class WasmShell : public Shell {
public:
    using Shell::Shell;
    std::unique_ptr<FramePlacement> MakePlacement(QWidget& window) override {
        auto placement = std::make_unique<WasmPlacement>(window);
        FPlacements[&window] = placement.get();
        QObject::connect(&window, &QObject::destroyed, qApp,
                         [this, &window] { FPlacements.erase(&window); });
        return placement;
    }

    // The page learns where the window's client area stands on the screen,
    // in the page's pixels, so that it can scroll a small screen to it.
    void ShowMainWindow(QWidget& window, std::function<void()> show, const QString& title,
                        const QIcon& icon) override {
        Shell::ShowMainWindow(window, std::move(show), title, icon);
        if (const auto placement = FPlacements.find(&window); placement != FPlacements.end())
            placement->second->Shown();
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
        // The Qt the page runs on: the workarounds of this room name the
        // versions they were checked with, and a row says when it changed.
        detail.set("qt", std::string(qVersion()));
        DispatchPageEvent("wertparameter-shown", detail);
    }

private:
    std::map<const QWidget*, WasmPlacement*> FPlacements;
};

} // namespace

std::unique_ptr<Shell> Shell::Make(Requests requests) {
    return std::make_unique<WasmShell>(std::move(requests));
}

// The page loads the program by this name; it gives the application's title.
QString Shell::ExecutablePath() {
    return QStringLiteral("/Wertparameter");
}
