// SPDX-License-Identifier: GPL-3.0-or-later
// Watches the X server for the window of one started program: every new
// top-level window is reported as it is created, gets a DAMAGE object, and the
// window titled Title whose _NET_WM_PID is the program is taken as its window
// once it maps. Qt gives its windows no server-side background, so a mapped
// window is damaged by the program's own painting only.
#pragma once

#include <xcb/xcb.h>

#include <sys/types.h>

#include <functional>
#include <map>
#include <optional>
#include <string>

// When a watched window was created, mapped, first exposed, first and last painted.
struct Tracked {
    uint32_t damage = 0;
    double created = -1, mapped = -1, exposed = -1, firstPaint = -1, lastPaint = -1;
    int paints = 0;
};

class XWatch {
public:
    // Connects to the display named by DISPLAY; ends the tool when it cannot.
    explicit XWatch(std::string title);
    ~XWatch();
    XWatch(const XWatch&) = delete;
    XWatch& operator=(const XWatch&) = delete;

    // Starts watching for the window of this process; forgets earlier ones.
    void Expect(pid_t pid, double start);
    // Prints every event on the new top-level windows, for finding out where
    // the time goes between the program's map request and its first paint.
    void SetTrace(bool on) { trace_ = on; }
    const Tracked* Target() const;
    void ForgetTarget();

    // Handles events until done() holds or the deadline passes; also returns
    // when fd (if given) becomes readable, setting *ready.
    bool Pump(double deadline, const std::function<bool()>& done, int fd = -1,
              bool* ready = nullptr);

    // Asks the window manager to close the target window, as a taskbar does:
    // _NET_CLOSE_WINDOW to the root window, which openbox turns into WM_DELETE_WINDOW.
    void RequestClose();

private:
    xcb_atom_t Atom(const char* name);
    std::optional<std::string> Property(xcb_window_t w, xcb_atom_t property, xcb_atom_t type);
    bool IsTarget(xcb_window_t w);
    std::string AtomName(xcb_atom_t atom);
    void Trace(xcb_generic_event_t* e, double t);
    void Handle(xcb_generic_event_t* e, double t);

    std::string title_;
    xcb_connection_t* c_ = nullptr;
    xcb_window_t root_ = 0;
    uint8_t damageEvent_ = 0;
    xcb_atom_t netWmName_ = 0, netWmPid_ = 0, utf8_ = 0, netCloseWindow_ = 0;
    pid_t pid_ = 0;
    double start_ = 0;
    bool trace_ = false;
    xcb_window_t target_ = 0;
    std::map<xcb_window_t, Tracked> windows_;
};
