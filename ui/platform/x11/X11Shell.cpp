// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/x11/X11Shell.h"

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <xcb/shape.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace {

xcb_connection_t* Connection() {
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 ? x11->connection() : nullptr;
}

} // namespace

// The names this desktop uses, interned on the shell's connection all
// together the first time one is needed: one round trip to the X server
// instead of one for each name.
class X11Atoms {
public:
    enum Name {
        MotifWmHints,
        NetWmState,
        NetWmStateSkipTaskbar,
        NetWmStateSkipPager,
        NetWmName,
        Utf8String,
        NetFrameExtents,
        NetRequestFrameExtents,
        WmProtocols,
        WmTakeFocus,
        NetSupported,
        NetClientList,
        NetWmAllowedActions,
        NetWmActionMinimize,
        NetSupportingWmCheck,
        NetWmStateDemandsAttention,
        Count
    };

    explicit X11Atoms(xcb_connection_t* c) : FConnection(c) {}

    xcb_atom_t operator[](Name name) const {
        if (!FAtoms)
            FAtoms = Intern();
        return (*FAtoms)[name];
    }

private:
    std::array<xcb_atom_t, Count> Intern() const {
        static constexpr const char* Names[Count] = {
            "_MOTIF_WM_HINTS",
            "_NET_WM_STATE",
            "_NET_WM_STATE_SKIP_TASKBAR",
            "_NET_WM_STATE_SKIP_PAGER",
            "_NET_WM_NAME",
            "UTF8_STRING",
            "_NET_FRAME_EXTENTS",
            "_NET_REQUEST_FRAME_EXTENTS",
            "WM_PROTOCOLS",
            "WM_TAKE_FOCUS",
            "_NET_SUPPORTED",
            "_NET_CLIENT_LIST",
            "_NET_WM_ALLOWED_ACTIONS",
            "_NET_WM_ACTION_MINIMIZE",
            "_NET_SUPPORTING_WM_CHECK",
            "_NET_WM_STATE_DEMANDS_ATTENTION",
        };
        xcb_intern_atom_cookie_t cookies[Count];
        for (int i = 0; i < Count; ++i)
            cookies[i] = xcb_intern_atom(FConnection, 0,
                                         static_cast<uint16_t>(std::strlen(Names[i])), Names[i]);
        std::array<xcb_atom_t, Count> atoms{};
        for (int i = 0; i < Count; ++i) {
            xcb_intern_atom_reply_t* reply =
                xcb_intern_atom_reply(FConnection, cookies[i], nullptr);
            atoms[i] = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
            std::free(reply);
        }
        return atoms;
    }

    xcb_connection_t* FConnection;
    mutable std::optional<std::array<xcb_atom_t, Count>> FAtoms;
};

namespace {

using enum X11Atoms::Name;

// The classic hints of a window's frame and of what the window manager may do with it.
struct MotifHints {
    uint32_t flags;
    uint32_t functions;
    uint32_t decorations;
    int32_t inputMode;
    uint32_t status;
};
constexpr uint32_t MwmHintsFunctions = 1, MwmHintsDecorations = 2;
constexpr uint32_t MwmFuncMinimize = 8, MwmFuncClose = 32;

QWindow* NativeWindow(QWidget& widget) {
    widget.winId();
    return widget.windowHandle();
}

void SkipTaskbar(xcb_connection_t* c, const X11Atoms& atom, xcb_window_t id) {
    // Added to what Qt may have put there: the window is not mapped, so no
    // window manager changes the property meanwhile, and Qt keeps ours in turn
    // when it maps it (it reads the property and adds its own states;
    // checked with Qt 6.4.2 and 6.8.2; test_main_window of
    // tests/e2e/test_titles_icons.py fails when the window does not skip the
    // taskbar). Mapped again after a withdrawal, the window may still have
    // them from before.
    const xcb_atom_t state = atom[NetWmState];
    std::vector<xcb_atom_t> missing = {atom[NetWmStateSkipTaskbar], atom[NetWmStateSkipPager]};
    const auto cookie = xcb_get_property(c, 0, id, state, XCB_ATOM_ATOM, 0, 64);
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        const int count = xcb_get_property_value_length(reply) / int(sizeof(xcb_atom_t));
        std::erase_if(missing, [&](xcb_atom_t a) {
            return std::find(atoms, atoms + count, a) != atoms + count;
        });
        std::free(reply);
    }
    if (!missing.empty())
        xcb_change_property(c, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(missing.size()), missing.data());
    xcb_flush(c);
}

// A property that is a list of 32-bit values (atoms, windows); empty where it is not set.
std::vector<uint32_t> ReadList(xcb_connection_t* c, xcb_window_t id, xcb_atom_t property) {
    const auto cookie = xcb_get_property(c, 0, id, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 4096);
    std::vector<uint32_t> values;
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, cookie, nullptr)) {
        if (reply->format == 32) {
            const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            values.assign(data, data + xcb_get_property_value_length(reply) / 4);
        }
        std::free(reply);
    }
    return values;
}

bool Contains(const std::vector<uint32_t>& values, uint32_t value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Asks the window manager to add or remove a state of a mapped window.
void RequestState(xcb_connection_t* c, const X11Atoms& atom, xcb_window_t id, bool add,
                  xcb_atom_t state) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = atom[NetWmState];
    message.data.data32[0] = add ? 1 : 0; // add, remove
    message.data.data32[1] = state;
    message.data.data32[3] = 1; // from an application
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_send_event(c, 0, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
}

// Where the window manager offers no minimize to a window that skips the
// taskbar (mutter and xfwm4: a window they could not bring back from there),
// the main window stops skipping it and becomes transient for the owner
// instead: a taskbar like tint2 lists no window transient for one it lists,
// so the owner's entry stays the only one, and the title bar offers minimize.
// It waits until the owner is in the window manager's client list, so that
// the taskbar knows the owner before it looks at the main window again.
// Window managers that minimize such a window keep it skipping the taskbar.
class TaskbarStandIn final : public QAbstractNativeEventFilter {
public:
    TaskbarStandIn(xcb_connection_t* c, const X11Atoms& atoms, QWidget& window, xcb_window_t id,
                   xcb_window_t owner, bool& transient)
        : FConnection(c), FAtom(atoms), FWidget(window), FWindow(id), FOwner(owner),
          FRoot(xcb_setup_roots_iterator(xcb_get_setup(c)).data->root), FTransient(transient) {
        QCoreApplication::instance()->installNativeEventFilter(this);
        Decide();
    }
    ~TaskbarStandIn() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (FDone || type != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if ((notify->window == FWindow && notify->atom == FAtom[NetWmAllowedActions]) ||
            (notify->window == FRoot && notify->atom == FAtom[NetClientList]))
            Decide();
        return false;
    }

private:
    void Decide() {
        if (!(FWidget.windowFlags() & Qt::WindowMinimizeButtonHint))
            return;
        const std::vector<uint32_t> actions =
            ReadList(FConnection, FWindow, FAtom[NetWmAllowedActions]);
        if (actions.empty() || Contains(actions, FAtom[NetWmActionMinimize]))
            return;
        if (!Contains(ReadList(FConnection, FRoot, FAtom[NetClientList]), FOwner))
            return;
        FDone = true;
        FTransient = true;
        xcb_change_property(FConnection, XCB_PROP_MODE_REPLACE, FWindow, XCB_ATOM_WM_TRANSIENT_FOR,
                            XCB_ATOM_WINDOW, 32, 1, &FOwner);
        RequestState(FConnection, FAtom, FWindow, false, FAtom[NetWmStateSkipTaskbar]);
        xcb_flush(FConnection);
    }

    xcb_connection_t* FConnection;
    const X11Atoms& FAtom;
    QWidget& FWidget;
    xcb_window_t FWindow;
    xcb_window_t FOwner;
    xcb_window_t FRoot;
    bool& FTransient;
    bool FDone = false;
};

// The name the running window manager gives itself (_NET_WM_NAME on the
// window its _NET_SUPPORTING_WM_CHECK names), empty when none says.
std::string WindowManagerName(xcb_connection_t* c, const X11Atoms& atom) {
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    std::string name;
    xcb_get_property_reply_t* check = xcb_get_property_reply(
        c, xcb_get_property(c, 0, root, atom[NetSupportingWmCheck], XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    if (check && xcb_get_property_value_length(check) == sizeof(xcb_window_t)) {
        const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check));
        xcb_get_property_reply_t* named = xcb_get_property_reply(
            c, xcb_get_property(c, 0, wm, atom[NetWmName], atom[Utf8String], 0, 64), nullptr);
        if (named)
            name.assign(static_cast<const char*>(xcb_get_property_value(named)),
                        static_cast<size_t>(xcb_get_property_value_length(named)));
        std::free(named);
    }
    std::free(check);
    return name;
}

// weston's X window manager counts the shadow round its frames into the
// frame it states: weston 14.0.2 (Debian 13) states 38, 38, 59 and 38 pixels
// round a frame it draws 6, 6, 27 and 6 wide, its theme's shadow margin of
// 32 a side; weston 10 (Debian 12) states no frame at all. Left as it is, the
// window shrank by the shadow and showed scroll bars. The rows of
// test_wayland_session.py measure the frame weston draws.
QMargins WithoutWestonShadow(const QMargins& stated) {
    constexpr int Shadow = 32;
    if (stated.left() < Shadow || stated.top() < Shadow || stated.right() < Shadow ||
        stated.bottom() < Shadow)
        return stated;
    return stated - QMargins(Shadow, Shadow, Shadow, Shadow);
}

// Asks the window manager for the frame it will put round the window, and
// takes its answer from the window's _NET_FRAME_EXTENTS when it comes.
class X11Placement final : public FramePlacement, public QAbstractNativeEventFilter {
public:
    X11Placement(QWidget& window, xcb_connection_t* connection, const X11Atoms& atom)
        : FramePlacement(window), FConnection(connection) {
        FExtents = atom[NetFrameExtents];
        FRequest = atom[NetRequestFrameExtents];
        FWeston = WindowManagerName(connection, atom) == "Weston WM";
        QCoreApplication::instance()->installNativeEventFilter(this);
        // Asked as soon as the form exists, the window manager has mostly
        // answered by the time the window is shown, which then maps in its place.
        AskForFrame();
    }
    ~X11Placement() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        const WId id = Window().internalWinId();
        if (notify->atom != FExtents || id == 0 ||
            notify->window != static_cast<xcb_window_t>(id) ||
            notify->state != XCB_PROPERTY_NEW_VALUE)
            return false;
        if (const std::optional<QMargins> frame = ReadExtents(notify->window))
            FrameStated(*frame);
        return false;
    }

protected:
    std::optional<QMargins> StatedFrame() override {
        const WId id = Window().internalWinId();
        if (id == 0)
            return std::nullopt;
        return ReadExtents(static_cast<xcb_window_t>(id));
    }

    bool AskForFrame() override {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = static_cast<xcb_window_t>(Window().winId());
        message.type = FRequest;
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(FConnection)).data->root;
        xcb_send_event(FConnection, 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                       reinterpret_cast<const char*>(&message));
        xcb_flush(FConnection);
        return true;
    }

private:
    // The window's _NET_FRAME_EXTENTS as the window manager wrote them, if it has.
    std::optional<QMargins> ReadExtents(xcb_window_t window) const {
        const auto cookie =
            xcb_get_property(FConnection, 0, window, FExtents, XCB_ATOM_CARDINAL, 0, 4);
        xcb_get_property_reply_t* reply = xcb_get_property_reply(FConnection, cookie, nullptr);
        std::optional<QMargins> frame;
        if (reply && xcb_get_property_value_length(reply) == 4 * sizeof(uint32_t)) {
            const auto* v = static_cast<const uint32_t*>(xcb_get_property_value(reply));
            // Left, right, top, bottom.
            frame = QMargins(int(v[0]), int(v[2]), int(v[1]), int(v[3]));
            if (FWeston)
                frame = WithoutWestonShadow(*frame);
        }
        std::free(reply);
        return frame;
    }

    xcb_connection_t* FConnection;
    xcb_atom_t FExtents = XCB_ATOM_NONE;
    xcb_atom_t FRequest = XCB_ATOM_NONE;
    bool FWeston = false;
};

// Qt never leaves a window's title empty: it puts the application's name
// there instead (QPlatformWindow::formatWindowTitle, the same in Qt 6.4.2
// and 6.8.2). An empty title is the title, in both of the window's names
// (checked with both; test_owner_window of tests/e2e/test_titles_icons.py,
// its row of a program named ".versteckt", fails when Qt's name shows).
void KeepEmptyTitle(xcb_connection_t* c, const X11Atoms& atom, const QWidget& widget) {
    const QWindow* window = widget.windowHandle();
    if (!window || !widget.windowTitle().isEmpty())
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0,
                        nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, atom[NetWmName], atom[Utf8String], 8, 0,
                        nullptr);
}

} // namespace

// icewm 3.7 and mutter 48 (Debian 13; icewm 3.3 of Debian 12 does not)
// mark the owner window as demanding attention when it is mapped beside the
// active main window without the focus, and mutter may do so some time after
// the map, once it shows the window: the taskbar entry would call for the
// user, and icewm's Alt+Tab went to the owner first, which hands the
// activation straight back to the main window. While the application is
// active the mark is taken off whenever it appears. The row "the taskbar
// entry calls for no attention while the program is active" of
// tests/e2e/test_window_managers.py shows it.
class AttentionKeeper final : public QAbstractNativeEventFilter {
public:
    AttentionKeeper(xcb_connection_t* c, const X11Atoms& atoms, xcb_window_t owner)
        : FConnection(c), FAtom(atoms), FOwner(owner) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~AttentionKeeper() override {
        if (QCoreApplication* app = QCoreApplication::instance())
            app->removeNativeEventFilter(this);
    }

    void SetActive(bool active) {
        FActive = active;
        Keep();
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (!FActive || type != "xcb_generic_event_t")
            return false;
        const auto* generic = static_cast<const xcb_generic_event_t*>(message);
        if ((generic->response_type & 0x7F) != XCB_PROPERTY_NOTIFY)
            return false;
        const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
        if (notify->window == FOwner && notify->atom == FAtom[NetWmState])
            Keep();
        return false;
    }

private:
    void Keep() {
        if (!FActive || !Contains(ReadList(FConnection, FOwner, FAtom[NetWmState]),
                                  FAtom[NetWmStateDemandsAttention]))
            return;
        RequestState(FConnection, FAtom, FOwner, false, FAtom[NetWmStateDemandsAttention]);
        xcb_flush(FConnection);
    }

    xcb_connection_t* FConnection;
    const X11Atoms& FAtom;
    xcb_window_t FOwner;
    bool FActive = false;
};

std::unique_ptr<Shell> Shell::Make(Requests requests) {
    if (xcb_connection_t* c = Connection())
        return std::make_unique<X11Shell>(std::move(requests), c);
    return std::make_unique<OwnerShell>(std::move(requests));
}

QString Shell::ExecutablePath() {
    // The name it was started by is the first word of its command line: a
    // symbolic link keeps its own name there, which the executable file the
    // link leads to does not.
    QFile commandLine(QStringLiteral("/proc/self/cmdline"));
    if (commandLine.open(QIODevice::ReadOnly)) {
        const QByteArray started = commandLine.read(4096).split('\0').value(0);
        if (!started.isEmpty())
            return QString::fromLocal8Bit(started);
    }
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return self.canonicalFilePath();
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

X11Shell::X11Shell(Requests requests, xcb_connection_t* connection)
    : OwnerShell(std::move(requests)), FConnection(connection),
      FAtoms(std::make_unique<X11Atoms>(connection)) {}

X11Shell::~X11Shell() {
    Release();
}

void X11Shell::Release() {
    OwnerShell::Release();
    // The stand-in watches the main window, which goes before the shell.
    FStandIn.reset();
    FAttention.reset();
}

void X11Shell::PrepareOwnerWindow(QWidget& ownerWidget) {
    xcb_connection_t* c = FConnection;
    QWindow* owner = NativeWindow(ownerWidget);
    if (!owner)
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(owner->winId());
    const xcb_atom_t motif = (*FAtoms)[MotifWmHints];
    const MotifHints hints{MwmHintsFunctions | MwmHintsDecorations, MwmFuncMinimize | MwmFuncClose,
                           0, 0, 0};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, motif, motif, 32, 5, &hints);
    // No shape at all: the window is there for the taskbar, never to be seen or clicked.
    for (xcb_shape_kind_t kind : {XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT})
        xcb_shape_rectangles(c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, 0,
                             nullptr);
    xcb_flush(c);
}

bool X11Shell::ShowsOwnerWindow() const {
    xcb_connection_t* c = FConnection;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    return Contains(ReadList(c, root, (*FAtoms)[NetSupported]), (*FAtoms)[NetClientList]);
}

void X11Shell::PrepareMainWindow(QWidget& widget, QWidget& /*owner*/) {
    if (QWindow* window = NativeWindow(widget))
        SkipTaskbar(FConnection, *FAtoms, static_cast<xcb_window_t>(window->winId()));
}

namespace {

// WM_HINTS as nine words: flags, input, initial state, icon pixmap, icon
// window, icon x and y, icon mask, window group.
constexpr uint32_t InputHint = 1, WindowGroupHint = 64;

// A window's WM_HINTS, asked for now and read when changed: the questions of
// one step all go out before the first answer is awaited, one round trip to
// the X server for all of them.
xcb_get_property_cookie_t AskHints(xcb_connection_t* c, xcb_window_t id) {
    return xcb_get_property(c, 0, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 0, 9);
}

// Changes a window's WM_HINTS, keeping what Qt wrote there.
template <class Change>
void EditHints(xcb_connection_t* c, xcb_window_t id, xcb_get_property_cookie_t asked,
               Change change) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(c, asked, nullptr);
    if (!reply)
        return;
    std::vector<uint32_t> hints(9, 0);
    const auto* data = static_cast<const uint32_t*>(xcb_get_property_value(reply));
    const int count = std::min<int>(9, xcb_get_property_value_length(reply) / 4);
    std::copy(data, data + count, hints.begin());
    std::free(reply);
    change(hints);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9,
                        hints.data());
}

void SetGroupLeader(xcb_connection_t* c, xcb_window_t id, xcb_get_property_cookie_t asked,
                    xcb_window_t leader) {
    EditHints(c, id, asked, [leader](std::vector<uint32_t>& hints) {
        hints[0] |= WindowGroupHint;
        hints[8] = leader;
    });
}

} // namespace

void X11Shell::MainWindowShown(QWidget& widget, QWidget& ownerWidget) {
    xcb_connection_t* c = FConnection;
    QWindow* window = widget.windowHandle();
    QWindow* owner = ownerWidget.windowHandle();
    if (!window || !owner)
        return;
    KeepEmptyTitle(c, *FAtoms, widget);
    KeepEmptyTitle(c, *FAtoms, ownerWidget);
    // The main window belongs to the owner: one group, the owner its leader.
    // (Qt writes WM_HINTS anew, without a group, when it makes the native
    // window, which a show may do again, so this comes after showing; its
    // later changes keep what is there. Checked with Qt 6.4.2 and 6.8.2;
    // test_owner_window of tests/e2e/test_titles_icons.py fails when the
    // main window leaves the owner's group.)
    const xcb_window_t ownerId = static_cast<xcb_window_t>(owner->winId());
    const xcb_window_t id = static_cast<xcb_window_t>(window->winId());
    const xcb_get_property_cookie_t ownerHints = AskHints(c, ownerId);
    const xcb_get_property_cookie_t windowHints = AskHints(c, id);
    SetGroupLeader(c, ownerId, ownerHints, ownerId);
    SetGroupLeader(c, id, windowHints, ownerId);
    xcb_flush(c);
    // Shown again after a withdrawal, the window is a new one to the window
    // manager, which decides on its minimize anew; and Qt's show has taken
    // WM_TRANSIENT_FOR away from a window it does not take for transient
    // (Qt 6.4.2 and 6.8.2 alike; the rows of mutter and xfwm4 in
    // tests/e2e/test_window_managers.py read the minimize offered at the
    // first show; no row yet reads it after a restore from the taskbar).
    FStandIn.reset();
    FMainTransient = false;
    FStandIn = std::make_unique<TaskbarStandIn>(c, *FAtoms, widget, id, ownerId, FMainTransient);
}

void X11Shell::MainWindowActivated(QWidget& /*window*/, QWidget& ownerWidget, bool active) {
    xcb_connection_t* c = FConnection;
    QWindow* owner = ownerWidget.windowHandle();
    if (!owner)
        return;
    const xcb_window_t id = static_cast<xcb_window_t>(owner->winId());
    const xcb_atom_t protocols = (*FAtoms)[WmProtocols];
    const xcb_atom_t takeFocus = (*FAtoms)[WmTakeFocus];
    const xcb_get_property_cookie_t hintsCookie = AskHints(c, id);
    const auto protocolsCookie = xcb_get_property(c, 0, id, protocols, XCB_ATOM_ATOM, 0, 32);

    EditHints(c, id, hintsCookie, [active](std::vector<uint32_t>& hints) {
        hints[0] |= InputHint;
        hints[1] = active ? 0 : 1;
    });

    // WM_TAKE_FOCUS in WM_PROTOCOLS: a window manager offers focus to a window that has it.
    if (xcb_get_property_reply_t* reply = xcb_get_property_reply(c, protocolsCookie, nullptr)) {
        const auto* data = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply));
        std::vector<xcb_atom_t> atoms(data, data + xcb_get_property_value_length(reply) / 4);
        std::free(reply);
        atoms.erase(std::remove(atoms.begin(), atoms.end(), takeFocus), atoms.end());
        if (!active)
            atoms.push_back(takeFocus);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, protocols, XCB_ATOM_ATOM, 32,
                            static_cast<uint32_t>(atoms.size()), atoms.data());
    }

    // Switchers that list only windows a pager would show (xfwm4's) pass it by too.
    RequestState(c, *FAtoms, id, active, (*FAtoms)[NetWmStateSkipPager]);
    xcb_flush(c);
    if (!FAttention)
        FAttention = std::make_unique<AttentionKeeper>(c, *FAtoms, id);
    FAttention->SetActive(active);
}

std::unique_ptr<FramePlacement> X11Shell::MakePlacement(QWidget& window) {
    return std::make_unique<X11Placement>(window, FConnection, *FAtoms);
}
