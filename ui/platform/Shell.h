// SPDX-License-Identifier: GPL-3.0-or-later
// The application's place on the desktop, beyond what Qt does by itself: the
// taskbar entry and the window that carries it, how a form's frame is
// placed, the system's colours and the end of the user's session. The
// application hands it the main form's window once, with its title and icon;
// the shell shows it, keeps the taskbar entry in step with it, and tells the
// application only what it must act on.
//
// Make picks the implementation of the system built for (chosen at build
// time); this base one has no taskbar entry of its own and shows the main
// window as Qt does, for a system that has none and for Qt's offscreen platform.
#pragma once

#include "ui/core/FramePlacement.h"
#include "ui/core/Services.h"

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QWidget;

class Shell {
public:
    // What the user asks of the application through the desktop.
    struct Requests {
        // The taskbar entry's close: the main form closes.
        std::function<void()> Close;
        // The session ends (log-off, shutdown): the program agrees at once and ends.
        std::function<void()> End;
    };

    // The shell of the running system; Qt must have been started.
    static std::unique_ptr<Shell> Make(Requests requests);

    // The executable's path by the name it was started by: a symbolic link's own.
    static QString ExecutablePath();

    explicit Shell(Requests requests);
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;
    virtual ~Shell();

    // What the forms take from this system: the frame placement, the system
    // colours and fonts, and the screen's density.
    FormServices Services();

    // How a form's window gets its outer frame placed.
    virtual std::unique_ptr<FramePlacement> MakePlacement(QWidget& window);
    // The system's own value of a system colour, by its index in the classic
    // scheme; nothing where the system has no scheme of its own.
    virtual std::optional<QRgb> SystemColor(unsigned /*index*/) const { return std::nullopt; }
    // Whether a font the system has is taken by its own name before any
    // stand-in of the same metrics.
    virtual bool OwnFontsFirst() const { return false; }
    // The window of the application's own that stands for the application on
    // the desktop (the taskbar entry's), if the system has one: screen
    // readers see the application, not this window.
    virtual QWidget* ApplicationWindow() const { return nullptr; }
    // The system's own measure of a text line, where Qt's metrics there lose
    // what Graphics::TextHeight needs.
    virtual Graphics::TextMeasure TextHeightMeasure() const { return nullptr; }

    // Shows the main window, once, as the user asked the program to start
    // (normal, maximized, minimized), with the application's taskbar entry.
    // show puts the window on the screen in its place; the shell may call it
    // again to bring the window back after taking it off the screen.
    virtual void ShowMainWindow(QWidget& window, std::function<void()> show, const QString& title,
                                const QIcon& icon);
    // The main window goes: the shell follows it no longer.
    virtual void Release() {}

protected:
    const Requests& Asked() const { return FRequests; }

private:
    Requests FRequests;
    // The session manager's question, answered while the shell lives.
    QMetaObject::Connection FSaveState;
};
