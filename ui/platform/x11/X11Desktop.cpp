/*
 * Sets up a pair of Qt windows on X11 by writing window properties straight through Qt's own xcb
 * connection: an invisible owner window and a main window kept off the taskbar. PrepareOwnerWindow
 * and PrepareMainWindow force the native windows into being and write their hints, while
 * MainWindowShown must run after showing, because Qt rewrites some of the same properties when it
 * maps a window. CreatePlacement hands out an object that listens to X events for the frame's
 * size. Without an X11 connection the methods do nothing or fall back on the base class.
 */
#include "ui/platform/x11/X11Desktop.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// Null when there is no application object or Qt runs on another platform. The connection stays
// Qt's, so nothing here may close it.
xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

// Waits for the server's answer on each call. The 0 has a missing atom created, so XCB_ATOM_NONE
// comes back only when the request fails.
xcb_atom_t Atom(xcb_connection_t* c, const char* name) {
    const auto cookie = xcb_intern_atom(c, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

// The classic hints of a window's frame and of what the window manager may do with it.
struct MotifHints {
    // These five 32-bit words go to the server as they lie in memory, so their order and size must
    // not change.
    uint32_t flags;
    uint32_t functions;
    uint32_t decorations;
    int32_t inputMode;
    uint32_t status;
};
constexpr uint32_t MwmHintsFunctions = 1, MwmHintsDecorations = 2;
constexpr uint32_t MwmFuncMinimize = 8, MwmFuncClose = 32;

// A widget may have no QWindow until winId() forces its native window into being, so that call
// comes first.
QWindow* NativeWindow(QWidget& widget) {
    widget.winId();
    return widget.windowHandle();
}

void SkipTaskbar(xcb_connection_t* c, xcb_window_t id) {
    const xcb_atom_t state = Atom(c, "_NET_WM_STATE");
    std::vector<xcb_atom_t> atoms;
    // Keep what Qt has put there; Qt keeps ours in turn when it maps the window.
    const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        // The length is in bytes: 8 bytes give 2 atoms, and an unset property gives none.
        atoms.assign(data, data + xcb_get_property_value_length(reply) / sizeof(xcb_atom_t));
        std::free(reply);
    }
    for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
        const xcb_atom_t a = Atom(c, name);
        if (std::find(atoms.begin(), atoms.end(), a) == atoms.end())
            atoms.push_back(a);
    }
    // Replaces the whole list, hence the reading before. Writing it directly suits a window not
    // yet mapped; for a mapped one the window manager owns this property and expects a client
    // message.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, state, XCB_ATOM_ATOM, 32,
                        static_cast<uint32_t>(atoms.size()), atoms.data());
    xcb_flush(c);
}

// Asks the window manager for the frame it will put round the window, and
// takes its answer from the window's _NET_FRAME_EXTENTS when it comes.
class X11Placement final : public FramePlacement, public QAbstractNativeEventFilter {
public:
    X11Placement(QWidget& window, xcb_connection_t* connection)
        : FramePlacement(window), FConnection(connection),
          FExtents(Atom(connection, "_NET_FRAME_EXTENTS")) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    // The application object may already be gone when this runs at exit.
    ~X11Placement() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    // Returns false on every path, so Qt still handles each event itself.
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks an event sent by another client; masking it lets 156 count as 28, the
        // property event.
        if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        // Unlike winId(), internalWinId() creates no window; it gives 0 while there is none.
        const WId id = Window().internalWinId();
        if (notify->atom != FExtents || id == 0 ||
            notify->window != static_cast<xcb_window_t>(id) ||
            notify->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        // The event says only that the property changed, so its value has to be fetched.
        const auto cookie =
            xcb_get_property(FConnection, 0, notify->window, FExtents, XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(FConnection, cookie, nullptr);
        // A failed or incomplete reply is ignored and no frame is reported.
        if (reply && xcb_get_property_value_length(reply) == 4 * sizeof(uint32_t)) {
            // Property values 1, 2, 24, 3 become QMargins(1, 24, 2, 3), since QMargins takes left,
            // top, right, bottom.
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // Left, right, top, bottom.
            FrameStated(QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3])));
        }
        std::free(reply);
        return false;
    }

protected:
    // Only sends the question and does not wait; the answer arrives later through
    // nativeEventFilter. Here winId() may create the window, as the request must name one.
    bool AskForFrame() override {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(Window().winId());
        message.type = Atom(FConnection, "_NET_REQUEST_FRAME_EXTENTS");
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        // Window managers listen on the root window with these masks, so the message goes there
        // and not to the form.
        xcb_send_event(FConnection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(FConnection);
        return true;
    }

private:
    xcb_connection_t* FConnection;
    xcb_atom_t FExtents;
};

// Qt never leaves a window's title empty: it puts the application's name
// there instead. An empty title is the title, in both of the window's names.
void KeepEmptyTitle(xcb_connection_t* c, const QWidget& widget) {
    const QWindow* window = widget.windowHandle();
    if (!window || !widget.windowTitle().isEmpty())
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    // Zero elements in replace mode leave the property present but empty, which is not the same as
    // deleting it.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, Atom(c, "_NET_WM_NAME"),
                        Atom(c, "UTF8_STRING"), 8, 0, nullptr);
}

} // namespace

// One shared object, made at the first call that finds a connection; callers must not delete it.
X11Desktop* X11Desktop::Instance() {
    if (!Connection())
        return nullptr;
    static X11Desktop desktop;
    return &desktop;
}

void X11Desktop::PrepareOwnerWindow(QWidget& ownerWidget) {
    xcb_connection_t* c = Connection();
    QWindow* owner = c ? NativeWindow(ownerWidget) : nullptr;
    if (!owner)
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(owner->winId());
    const xcb_atom_t motif = Atom(c, "_MOTIF_WM_HINTS");
    // Flags 1 | 2 = 3 make both fields count: functions 8 | 32 = 40 allow minimize and close, and
    // decorations 0 ask for no frame.
    const MotifHints hints{MwmHintsFunctions | MwmHintsDecorations, MwmFuncMinimize | MwmFuncClose,
                           0, 0, 0};
    // The 5 counts 32-bit words and must match the fields of MotifHints.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, &hints);
    // No shape at all: the window is there for the taskbar, never to be seen or clicked.
    for (xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT})
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0,
                             nullptr);
    xcb_flush(c);
}

void X11Desktop::PrepareMainWindow(QWidget& widget) {
    xcb_connection_t* c = Connection();
    QWindow* window = c ? NativeWindow(widget) : nullptr;
    if (window)
        SkipTaskbar(c, static_cast<xcb_window_t>(window->winId()));
}

// Takes only windows that already exist and creates none, so it does nothing if either is missing.
void X11Desktop::MainWindowShown(QWidget& widget, QWidget& ownerWidget) {
    xcb_connection_t* c = Connection();
    QWindow* window = widget.windowHandle();
    QWindow* owner = ownerWidget.windowHandle();
    if (!c || !window || !owner)
        return;
    KeepEmptyTitle(c, widget);
    KeepEmptyTitle(c, ownerWidget);
    // Qt writes this only for dialogs and tools, and clears it when it maps a
    // normal window, so it comes after showing.
    const xcb_window_t ownerId = static_cast<xcb_window_t>(owner->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, static_cast<xcb_window_t>(window->winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &ownerId);
    xcb_flush(c);
}

std::unique_ptr<FramePlacement> X11Desktop::CreatePlacement(QWidget& window) {
    xcb_connection_t* c = Connection();
    if (!c)
        return Desktop::CreatePlacement(window);
    return std::make_unique<X11Placement>(window, c);
}
