// SPDX-License-Identifier: GPL-3.0-or-later
#include "XWatch.h"

#include "Clock.h"

#include <xcb/damage.h>

#include <poll.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

// Follows the windows on an X display and notes when each was created, mapped, exposed and
// painted. The constructor asks the root window for news of its children; after that nothing is
// read until Pump runs, which passes each event to Handle to be recorded in windows_. Expect names
// the process to look for, and the first mapped window with its pid and the title becomes the
// target. Target gives its record until ForgetTarget drops it, so a run goes from Expect through
// Pump and RequestClose to ForgetTarget.
XWatch::XWatch(std::string title) : title_(std::move(title)) {
    c_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c_)) {
        std::fprintf(stderr, "desktop_bench: cannot open the display named by DISPLAY\n");
        std::exit(2);
    }
    root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(c_, &xcb_damage_id);
    if (!damage || !damage->present) {
        std::fprintf(stderr, "desktop_bench: the X server has no DAMAGE extension\n");
        std::exit(2);
    }
    // The server assigns an extension's event numbers when it starts, so this one cannot be a
    // constant.
    damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
    // A client has to announce its DAMAGE version before it uses the extension's other requests.
    // Only the exchange matters here, so the reply is freed unread.
    std::free(xcb_damage_query_version_reply(
        c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
        nullptr));
    netWmName_ = Atom("_NET_WM_NAME");
    netWmPid_ = Atom("_NET_WM_PID");
    utf8_ = Atom("UTF8_STRING");
    netCloseWindow_ = Atom("_NET_CLOSE_WINDOW");
    // Substructure notify may be selected by many clients at once, unlike the redirect mask, which
    // belongs to the window manager.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c_);
}

XWatch::~XWatch() {
    xcb_disconnect(c_);
}

// Clearing the target lets Handle choose again; `start` serves only as the zero point of the
// trace.
void XWatch::Expect(pid_t pid, double start) {
    pid_ = pid;
    start_ = start;
    target_ = 0;
}

// Null until a matching window has been mapped, and again after ForgetTarget.
const Tracked* XWatch::Target() const {
    const auto it = windows_.find(target_);
    return target_ && it != windows_.end() ? &it->second : nullptr;
}

void XWatch::ForgetTarget() {
    windows_.erase(target_);
    target_ = 0;
}

// Returns true when `done` holds or when fd becomes readable, and false at the deadline. Only
// `ready` tells the first two apart, and it is never cleared here, so the caller must start it at
// false. A negative fd is not watched.
bool XWatch::Pump(double deadline, const std::function<bool()>& done, int fd, bool* ready) {
    for (;;) {
        // xcb may already have read events from the socket into its own queue, where poll cannot
        // see them, so the queue is emptied before each wait. An event's time is the moment it is
        // taken out here.
        while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
            Handle(e, NowMs());
            std::free(e);
        }
        // Sends what Handle has queued, such as the requests that re-arm the damage reports,
        // before going to sleep.
        xcb_flush(c_);
        if (done())
            return true;
        const double left = deadline - NowMs();
        if (left <= 0)
            return false;
        pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {fd, POLLIN, 0}};
        // Rounding up keeps a rest of 0.4 ms from becoming a poll of 0, which would spin. The cap
        // of a second makes sure `done` is asked again even when no event comes, as a condition on
        // elapsed quiet needs.
        const int n = poll(fds, fd >= 0 ? 2 : 1, int(std::ceil(std::min(left, 1000.0))));
        if (xcb_connection_has_error(c_)) {
            std::fprintf(stderr, "desktop_bench: lost the X connection\n");
            std::exit(2);
        }
        // A pidfd becomes readable when its process ends.
        if (n > 0 && fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
            if (ready)
                *ready = true;
            return true;
        }
    }
}

// The message goes to the root window, where the window manager listens, and not to the program:
// the close then takes the same way as one asked for from a taskbar.
void XWatch::RequestClose() {
    xcb_client_message_event_t m{};
    m.response_type = XCB_CLIENT_MESSAGE;
    m.format = 32;
    m.window = target_;
    m.type = netCloseWindow_;
    m.data.data32[0] = XCB_CURRENT_TIME;
    m.data.data32[1] = 2; // source: a pager or taskbar
    xcb_send_event(c_, 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&m));
    xcb_flush(c_);
}

// Waits for the server's answer. The 0 has the atom created if it does not exist yet, so None is
// left for a failed request.
xcb_atom_t XWatch::Atom(const char* name) {
    xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
        c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
    const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(r);
    return a;
}

// Nothing is returned if the window is gone or lacks the property. If the property has another
// type, the server sends no data and the result is an empty string. The length of 1024 counts
// 32-bit units, so up to 4096 bytes are read.
std::optional<std::string> XWatch::Property(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
    xcb_get_property_reply_t* r =
        xcb_get_property_reply(c_, xcb_get_property(c_, 0, w, property, type, 0, 1024), nullptr);
    if (!r)
        return std::nullopt;
    std::optional<std::string> v;
    if (r->type != XCB_ATOM_NONE)
        v = std::string(static_cast<const char*>(xcb_get_property_value(r)),
                        size_t(xcb_get_property_value_length(r)));
    std::free(r);
    return v;
}

// Both the pid and the title have to match, so another top-level window of the same process is not
// taken for the target.
bool XWatch::IsTarget(xcb_window_t w) {
    const auto pid = Property(w, netWmPid_, XCB_ATOM_CARDINAL);
    if (!pid || pid->size() != 4)
        return false;
    uint32_t value = 0;
    // Copied out because the string's bytes need not be aligned for an integer.
    std::memcpy(&value, pid->data(), 4);
    if (pid_t(value) != pid_)
        return false;
    auto name = Property(w, netWmName_, utf8_);
    // The older WM_NAME is asked for only when the UTF-8 name is absent.
    if (!name)
        name = Property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
    return name && *name == title_;
}

std::string XWatch::AtomName(xcb_atom_t atom) {
    xcb_get_atom_name_reply_t* r =
        xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
    std::string name =
        r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r)))
          : std::to_string(atom);
    std::free(r);
    return name;
}

void XWatch::Trace(xcb_generic_event_t* e, double t) {
    // Indexed by the core protocol's event codes, which start at 2; 0 and 1 are errors and
    // replies.
    static const char* const names[] = {"",
                                        "",
                                        "KeyPress",
                                        "KeyRelease",
                                        "ButtonPress",
                                        "ButtonRelease",
                                        "MotionNotify",
                                        "EnterNotify",
                                        "LeaveNotify",
                                        "FocusIn",
                                        "FocusOut",
                                        "KeymapNotify",
                                        "Expose",
                                        "GraphicsExpose",
                                        "NoExpose",
                                        "VisibilityNotify",
                                        "CreateNotify",
                                        "DestroyNotify",
                                        "UnmapNotify",
                                        "MapNotify",
                                        "MapRequest",
                                        "ReparentNotify",
                                        "ConfigureNotify",
                                        "ConfigureRequest",
                                        "GravityNotify",
                                        "ResizeRequest",
                                        "CirculateNotify",
                                        "CirculateRequest",
                                        "PropertyNotify",
                                        "SelectionClear",
                                        "SelectionRequest",
                                        "SelectionNotify",
                                        "ColormapNotify",
                                        "ClientMessage",
                                        "MappingNotify"};
    // The top bit only marks events sent by another client, so it is masked off before the type is
    // compared.
    const uint8_t type = e->response_type & 0x7F;
    std::string what = type == damageEvent_ ? "Damage"
                       : type < 35          ? names[type]
                                            : std::to_string(type);
    uint32_t window = 0;
    if (type == damageEvent_) {
        window = reinterpret_cast<xcb_damage_notify_event_t*>(e)->drawable;
    } else if (type == XCB_PROPERTY_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_property_notify_event_t*>(e);
        window = ev->window;
        what += " " + AtomName(ev->atom);
    } else if (type == XCB_CONFIGURE_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_configure_notify_event_t*>(e);
        window = ev->window;
        what += " " + std::to_string(ev->width) + "x" + std::to_string(ev->height) + "+" +
                std::to_string(ev->x) + "+" + std::to_string(ev->y);
    } else if (type >= XCB_EXPOSE && type <= XCB_CONFIGURE_NOTIFY) {
        // These all carry the window in the same place.
        window = reinterpret_cast<xcb_map_notify_event_t*>(e)->window;
    } else {
        return;
    }
    // Trace runs before Handle records the event, so a new window is not in windows_ yet and has
    // to be let through.
    if (type != XCB_CREATE_NOTIFY && !windows_.count(window))
        return;
    std::printf("    %8.1f ms  0x%08x  %s\n", t - start_, window, what.c_str());
}

void XWatch::Handle(xcb_generic_event_t* e, double t) {
    const uint8_t type = e->response_type & 0x7F;
    if (trace_)
        Trace(e, t);
    if (type == XCB_CREATE_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
        if (ev->parent != root_)
            return;
        Tracked& w = windows_[ev->window];
        w.created = t;
        // A window manager that puts the window into a frame takes it away from the root, whose
        // mask then no longer reports it. Selecting on the window itself keeps its events coming.
        const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE |
                              (trace_ ? uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE) : 0u);
        xcb_change_window_attributes(c_, ev->window, XCB_CW_EVENT_MASK, &mask);
        w.damage = xcb_generate_id(c_);
        // At this level a report comes only when the damaged area goes from empty to non-empty, so
        // it has to be emptied again after each one.
        xcb_damage_create(c_, w.damage, ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
        xcb_flush(c_);
    } else if (type == XCB_MAP_NOTIFY) {
        const auto* ev = reinterpret_cast<xcb_map_notify_event_t*>(e);
        // One map can be reported twice, through the root's mask and through the window's own; the
        // first time stands.
        const auto it = windows_.find(ev->window);
        if (it == windows_.end() || it->second.mapped >= 0)
            return;
        it->second.mapped = t;
        if (!target_ && IsTarget(ev->window))
            target_ = ev->window;
    } else if (type == XCB_EXPOSE) {
        const auto* ev = reinterpret_cast<xcb_expose_event_t*>(e);
        const auto it = windows_.find(ev->window);
        if (it != windows_.end() && it->second.mapped >= 0 && it->second.exposed < 0)
            it->second.exposed = t;
    } else if (type == XCB_DESTROY_NOTIFY) {
        // The target's record outlives its window, so that Target stays usable until ForgetTarget.
        const auto* ev = reinterpret_cast<xcb_destroy_notify_event_t*>(e);
        // The damage object goes with its window.
        if (ev->window != target_)
            windows_.erase(ev->window);
    } else if (type == damageEvent_) {
        const auto* ev = reinterpret_cast<xcb_damage_notify_event_t*>(e);
        const auto it = windows_.find(ev->drawable);
        if (it == windows_.end())
            return;
        // Re-arm: the next paint is reported again.
        xcb_damage_subtract(c_, ev->damage, XCB_NONE, XCB_NONE);
        // Paints before the map are not counted, but the damage has been emptied above all the
        // same; otherwise the first paint after the map would go unreported.
        Tracked& w = it->second;
        if (w.mapped < 0)
            return;
        if (w.firstPaint < 0)
            w.firstPaint = t;
        w.lastPaint = t;
        // Counts reports, not drawing calls: whatever is drawn before the damage is emptied falls
        // into one.
        ++w.paints;
    }
}
