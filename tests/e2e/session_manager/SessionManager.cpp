// SPDX-License-Identifier: GPL-3.0-or-later
// A session manager of the smallest kind, for the end-to-end checks: it
// takes one client at a time, asks it to save itself when it registers and
// prints the properties it is told, and on SIGUSR1 ends the session (a save
// with shutdown, then Die) as a desktop's log-out does. It prints, one a line:
//   address <what SESSION_MANAGER must hold>
//   registered
//   property <name> <value>[ <value>...]
//   saved
//   closed
#include <X11/ICE/ICElib.h>
#include <X11/SM/SMlib.h>

#include <csignal>
#include <poll.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

// libICE's own switch for a transport: the session stays on local sockets.
extern "C" int _IceTransNoListen(const char* protocol);

namespace {

// Set by the SIGUSR1 handler and never cleared, so a signal that comes before any client has
// connected still ends the session once one does.
volatile sig_atomic_t EndAsked = 0;
// The client that SIGUSR1 acts on: OnNewClient sets it, and a later connection takes the place of
// an earlier one.
SmsConn Client = nullptr;
// Goes true once, with the shutdown save, and tells OnSaveDone to answer with Die; it also keeps a
// second SIGUSR1 from starting another shutdown.
bool Ending = false;
// Kept by OnWatch alone, as ICElib reports connections opening and closing; the main loop polls
// their descriptors.
std::vector<IceConn> Connections;

void Say(const std::string& line) {
    std::printf("%s\n", line.c_str());
    // Into a pipe, stdout is block-buffered; without the flush a reader waiting for a line would
    // not see it.
    std::fflush(stdout);
}

Status OnRegister(SmsConn conn, SmPointer, char* previousId) {
    // SMlib hands over the old ID as allocated memory; it is not looked at, so a returning client
    // gets a new ID like any other.
    std::free(previousId);
    SmsRegisterClientReply(conn, SmsGenerateClientID(conn));
    Say("registered");
    // A new client is asked to save itself at once (the protocol's custom).
    SmsSaveYourself(conn, SmSaveLocal, False, SmInteractStyleNone, False);
    return 1;
}

void OnInteractRequest(SmsConn conn, SmPointer, int) {
    // Granted at once: with one client at a time, nobody else can hold the right to interact.
    SmsInteract(conn);
}
void OnInteractDone(SmsConn, SmPointer, Bool) {}
void OnSaveRequest(SmsConn, SmPointer, int, Bool, int, Bool, Bool) {}
void OnPhase2Request(SmsConn conn, SmPointer) {
    // Phase 2 waits for the other clients to finish phase 1; with a single client there is nothing
    // to wait for.
    SmsSaveYourselfPhase2(conn);
}

void OnSaveDone(SmsConn conn, SmPointer, Bool) {
    Say("saved");
    if (Ending)
        SmsDie(conn);
}

void OnClose(SmsConn conn, SmPointer, int count, char** reasons) {
    SmFreeReasons(count, reasons);
    // Frees the session part only. The ICE connection below it stays in Connections until the main
    // loop reads its end and closes it.
    SmsCleanUp(conn);
    if (conn == Client)
        Client = nullptr;
    Say("closed");
}

// The array and each property in it belong to this callback. A one-byte CARD8 value is printed as
// a number, anything else as text of its stated length, since it need not end in a null byte: a
// RestartCommand with the values "app" and "-x" gives "property RestartCommand app -x".
void OnSetProperties(SmsConn, SmPointer, int count, SmProp** props) {
    for (int i = 0; i < count; ++i) {
        std::string line = std::string("property ") + props[i]->name;
        for (int v = 0; v < props[i]->num_vals; ++v) {
            const SmPropValue& value = props[i]->vals[v];
            if (std::strcmp(props[i]->type, SmCARD8) == 0)
                line += " " + std::to_string(*static_cast<unsigned char*>(value.value));
            else
                line += " " + std::string(static_cast<char*>(value.value), size_t(value.length));
        }
        Say(line);
        SmFreeProperty(props[i]);
    }
    std::free(props);
}

void OnDeleteProperties(SmsConn, SmPointer, int count, char** names) {
    for (int i = 0; i < count; ++i)
        std::free(names[i]);
    std::free(names);
}

void OnGetProperties(SmsConn conn, SmPointer) {
    // Properties are printed, not stored, so the answer is an empty list.
    SmsReturnProperties(conn, 0, nullptr);
}

Status OnNewClient(SmsConn conn, SmPointer, unsigned long* mask, SmsCallbacks* callbacks, char**) {
    Client = conn;
    *mask = SmsRegisterClientProcMask | SmsInteractRequestProcMask | SmsInteractDoneProcMask |
            SmsSaveYourselfRequestProcMask | SmsSaveYourselfP2RequestProcMask |
            SmsSaveYourselfDoneProcMask | SmsCloseConnectionProcMask | SmsSetPropertiesProcMask |
            SmsDeletePropertiesProcMask | SmsGetPropertiesProcMask;
    callbacks->register_client.callback = OnRegister;
    callbacks->interact_request.callback = OnInteractRequest;
    callbacks->interact_done.callback = OnInteractDone;
    callbacks->save_yourself_request.callback = OnSaveRequest;
    callbacks->save_yourself_phase2_request.callback = OnPhase2Request;
    callbacks->save_yourself_done.callback = OnSaveDone;
    callbacks->close_connection.callback = OnClose;
    callbacks->set_properties.callback = OnSetProperties;
    callbacks->delete_properties.callback = OnDeleteProperties;
    callbacks->get_properties.callback = OnGetProperties;
    return 1;
}

// Any local client may connect: the checks run on a machine of their own.
Bool AnyHost(char*) {
    return True;
}

void OnWatch(IceConn conn, IcePointer, Bool opening, IcePointer*) {
    if (opening)
        Connections.push_back(conn);
    else
        std::erase(Connections, conn);
}

} // namespace

int main() {
    char error[256];
    if (!SmsInitialize("wertparameter-tests", "1", OnNewClient, nullptr, AnyHost, sizeof error,
                       error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    // Has to come before listening starts, when the transports are opened.
    _IceTransNoListen("tcp");
    int count = 0;
    IceListenObj* listeners = nullptr;
    if (!IceListenForConnections(&count, &listeners, sizeof error, error)) {
        std::fprintf(stderr, "session manager: %s\n", error);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        IceSetHostBasedAuthProc(listeners[i], AnyHost);
    IceAddConnectionWatch(OnWatch, nullptr);
    // A client that goes away is no reason to end.
    IceSetIOErrorHandler([](IceConn) {});
    char* address = IceComposeNetworkIdList(count, listeners);
    // Printed only once the listeners exist, so whoever reads the address can connect right away.
    Say(std::string("address ") + address);
    std::free(address);

    struct sigaction action {};
    // The handler only raises a flag, because SMlib calls are not safe inside a signal handler;
    // the main loop sends the save.
    action.sa_handler = [](int) { EndAsked = 1; };
    // Interrupted reads and writes resume, but poll still returns early, which brings the loop
    // back to its check of EndAsked.
    action.sa_flags = SA_RESTART;
    sigaction(SIGUSR1, &action, nullptr);
    // Writing to a client that has gone then fails with an error instead of killing this process.
    std::signal(SIGPIPE, SIG_IGN);

    for (;;) {
        if (EndAsked && Client && !Ending) {
            Ending = true;
            SmsSaveYourself(Client, SmSaveBoth, True, SmInteractStyleAny, False);
        }
        std::vector<pollfd> fds;
        for (int i = 0; i < count; ++i)
            fds.push_back({IceGetListenConnectionNumber(listeners[i]), POLLIN, 0});
        for (IceConn conn : Connections)
            fds.push_back({IceConnectionNumber(conn), POLLIN, 0});
        // Zero is the timeout, a negative result usually the signal. The 100 ms limit also catches
        // a SIGUSR1 that lands between the check above and this call.
        if (poll(fds.data(), fds.size(), 100) <= 0)
            continue;
        for (int i = 0; i < count; ++i) {
            if (!(fds[size_t(i)].revents & POLLIN))
                continue;
            IceAcceptStatus status;
            IceConn conn = IceAcceptConnection(listeners[i], &status);
            if (!conn)
                continue;
            IceConnectStatus state;
            // The handshake is driven to its end here, so nothing else is served until the
            // connection is accepted or fails.
            while ((state = IceConnectionStatus(conn)) == IceConnectPending)
                IceProcessMessages(conn, nullptr, nullptr);
            if (state != IceConnectAccepted)
                IceCloseConnection(conn);
        }
        const std::vector<IceConn> open = Connections;
        for (size_t k = 0; k < open.size(); ++k) {
            if (!(fds[size_t(count) + k].revents & (POLLIN | POLLHUP)))
                continue;
            if (IceProcessMessages(open[k], nullptr, nullptr) == IceProcessMessagesIOError) {
                // The peer can no longer answer, so the connection is closed without negotiating.
                // Closing it makes OnWatch drop it from Connections, which is why the loop walks a
                // copy.
                IceSetShutdownNegotiation(open[k], False);
                IceCloseConnection(open[k]);
            }
        }
    }
}
