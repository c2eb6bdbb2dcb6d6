// Holds the real program against a bare Qt window on the X server named by
// DISPLAY (bench/desktop/run.sh brings up a private Xvfb with openbox for it). After a
// warm-up the two are started in turn, real then bare, pair after pair, and
// each run is measured the same way:
//
//  (a) start-up: from just before fork() to the window's first paint. "First
//      painted" is taken as the first DAMAGE notification on the program's
//      window, the top-level window titled TITLE whose _NET_WM_PID is the
//      child, that reaches this tool after that window's MapNotify: the moment
//      the program's own pixels first land in the mapped window. Qt gives its
//      windows no server-side background, so an exposed window is not damaged
//      by the server's painting, only by the program's. The MapNotify and the
//      first Expose after it are printed beside it, and "settled", the last
//      paint before the window stays unchanged for half a second.
//  (b) closing: from sending _NET_CLOSE_WINDOW for that window to the root
//      window (what a taskbar's or pager's close does; the window manager
//      turns it into WM_DELETE_WINDOW) to the process's end, seen through a
//      pidfd and then reaped with wait4.
//  (c) peak memory: ru_maxrss from wait4.
//  (d) idle: while nothing touches the window for IDLE seconds, the CPU time
//      (utime+stime from /proc/PID/stat, in clock ticks, and the summed run
//      time of every thread from /proc/PID/task/*/schedstat, in ns), the
//      context switches (voluntary + involuntary, summed over
//      /proc/PID/task/*/status) and the repaints (DAMAGE notifications).
//
// Usage: desktop_bench [--runs N] [--warmup N] [--idle SECONDS] [--logs DIR]
//                      [--markdown FILE] [--trace] REAL REFERENCE
// --trace prints every event on the programs' new top-level windows as it comes.
#include <xcb/damage.h>
#include <xcb/xcb.h>

#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Title = "Funktionen in ihrer Anwendung";
// How long a window may take to show, and a program to end.
constexpr double WaitLimitMs = 20000;
// A window counts as settled once it has not been painted for this long.
constexpr double QuietMs = 500;

double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// ------------------------------------------------------------ /proc counters

struct ThreadCounters {
    std::string name;
    unsigned long long runNs = 0;
    unsigned long long switches = 0;
};

struct ProcessCounters {
    unsigned long long ticks = 0; // utime + stime of the whole process
    unsigned long long runNs = 0; // summed over its threads
    unsigned long long switches = 0;
    std::map<long, ThreadCounters> threads;
};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

unsigned long long StatusField(const std::string& status, const char* name) {
    const size_t at = status.find(name);
    if (at == std::string::npos)
        return 0;
    return std::strtoull(status.c_str() + at + std::strlen(name) + 1, nullptr, 10);
}

ProcessCounters ReadCounters(pid_t pid) {
    ProcessCounters p;
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string stat = ReadFile(base + "/stat");
    const size_t close = stat.rfind(')');
    if (close != std::string::npos) {
        // After the name: state is field 3, utime 14 and stime 15.
        std::istringstream fields(stat.substr(close + 2));
        std::vector<std::string> f;
        for (std::string x; fields >> x;)
            f.push_back(x);
        if (f.size() > 12)
            p.ticks = std::stoull(f[11]) + std::stoull(f[12]);
    }
    if (DIR* dir = opendir((base + "/task").c_str())) {
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            const std::string task = base + "/task/" + e->d_name;
            ThreadCounters t;
            t.name = ReadFile(task + "/comm");
            if (!t.name.empty() && t.name.back() == '\n')
                t.name.pop_back();
            t.runNs = std::strtoull(ReadFile(task + "/schedstat").c_str(), nullptr, 10);
            const std::string status = ReadFile(task + "/status");
            t.switches = StatusField(status, "\nvoluntary_ctxt_switches:") +
                         StatusField(status, "\nnonvoluntary_ctxt_switches:");
            p.runNs += t.runNs;
            p.switches += t.switches;
            p.threads[std::atol(e->d_name)] = t;
        }
        closedir(dir);
    }
    return p;
}

// ------------------------------------------------------------ the X server

struct Tracked {
    xcb_damage_damage_t damage = 0;
    double created = -1, mapped = -1, exposed = -1, firstPaint = -1, lastPaint = -1;
    int paints = 0;
};

class Display {
public:
    Display() {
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
        damageEvent_ = damage->first_event + XCB_DAMAGE_NOTIFY;
        std::free(xcb_damage_query_version_reply(
            c_, xcb_damage_query_version(c_, XCB_DAMAGE_MAJOR_VERSION, XCB_DAMAGE_MINOR_VERSION),
            nullptr));
        netWmName_ = Atom("_NET_WM_NAME");
        netWmPid_ = Atom("_NET_WM_PID");
        utf8_ = Atom("UTF8_STRING");
        netCloseWindow_ = Atom("_NET_CLOSE_WINDOW");
        // Every new top-level window is reported to us as it is created.
        const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
        xcb_change_window_attributes(c_, root_, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(c_);
    }
    ~Display() { xcb_disconnect(c_); }

    // Starts watching for the window of this process; forgets earlier ones.
    void Expect(pid_t pid, double start) {
        pid_ = pid;
        start_ = start;
        target_ = 0;
    }
    // Prints every event on the new top-level windows, for finding out where
    // the time goes between the program's map request and its first paint.
    void SetTrace(bool on) { trace_ = on; }
    const Tracked* Target() const {
        const auto it = windows_.find(target_);
        return target_ && it != windows_.end() ? &it->second : nullptr;
    }

    // Handles events until done() holds or the deadline passes; also returns
    // when fd (if given) becomes readable, setting *ready.
    bool Pump(double deadline, const std::function<bool()>& done, int fd = -1, bool* ready = nullptr) {
        for (;;) {
            while (xcb_generic_event_t* e = xcb_poll_for_event(c_)) {
                Handle(e, NowMs());
                std::free(e);
            }
            xcb_flush(c_);
            if (done())
                return true;
            const double left = deadline - NowMs();
            if (left <= 0)
                return false;
            pollfd fds[2] = {{xcb_get_file_descriptor(c_), POLLIN, 0}, {fd, POLLIN, 0}};
            const int n = poll(fds, fd >= 0 ? 2 : 1, int(std::ceil(std::min(left, 1000.0))));
            if (xcb_connection_has_error(c_)) {
                std::fprintf(stderr, "desktop_bench: lost the X connection\n");
                std::exit(2);
            }
            if (n > 0 && fd >= 0 && (fds[1].revents & (POLLIN | POLLHUP))) {
                if (ready)
                    *ready = true;
                return true;
            }
        }
    }

    // Asks the window manager to close the target window, as a taskbar does.
    void RequestClose() {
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

private:
    xcb_atom_t Atom(const char* name) {
        xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(
            c_, xcb_intern_atom(c_, 0, uint16_t(std::strlen(name)), name), nullptr);
        const xcb_atom_t a = r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(r);
        return a;
    }

    std::optional<std::string> Property(xcb_window_t w, xcb_atom_t property, xcb_atom_t type) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, w, property, type, 0, 1024), nullptr);
        if (!r)
            return std::nullopt;
        std::optional<std::string> v;
        if (r->type != XCB_ATOM_NONE)
            v = std::string(static_cast<const char*>(xcb_get_property_value(r)),
                            size_t(xcb_get_property_value_length(r)));
        std::free(r);
        return v;
    }

    bool IsTarget(xcb_window_t w) {
        const auto pid = Property(w, netWmPid_, XCB_ATOM_CARDINAL);
        if (!pid || pid->size() != 4)
            return false;
        uint32_t value = 0;
        std::memcpy(&value, pid->data(), 4);
        if (pid_t(value) != pid_)
            return false;
        auto name = Property(w, netWmName_, utf8_);
        if (!name)
            name = Property(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING);
        return name && *name == Title;
    }

    std::string AtomName(xcb_atom_t atom) {
        xcb_get_atom_name_reply_t* r = xcb_get_atom_name_reply(c_, xcb_get_atom_name(c_, atom), nullptr);
        std::string name = r ? std::string(xcb_get_atom_name_name(r), size_t(xcb_get_atom_name_name_length(r)))
                             : std::to_string(atom);
        std::free(r);
        return name;
    }

    void Trace(xcb_generic_event_t* e, double t) {
        static const char* const names[] = {
            "", "", "KeyPress", "KeyRelease", "ButtonPress", "ButtonRelease", "MotionNotify",
            "EnterNotify", "LeaveNotify", "FocusIn", "FocusOut", "KeymapNotify", "Expose",
            "GraphicsExpose", "NoExpose", "VisibilityNotify", "CreateNotify", "DestroyNotify",
            "UnmapNotify", "MapNotify", "MapRequest", "ReparentNotify", "ConfigureNotify",
            "ConfigureRequest", "GravityNotify", "ResizeRequest", "CirculateNotify",
            "CirculateRequest", "PropertyNotify", "SelectionClear", "SelectionRequest",
            "SelectionNotify", "ColormapNotify", "ClientMessage", "MappingNotify"};
        const uint8_t type = e->response_type & 0x7F;
        std::string what = type == damageEvent_ ? "Damage" : type < 35 ? names[type] : std::to_string(type);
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
        if (type != XCB_CREATE_NOTIFY && !windows_.count(window))
            return;
        std::printf("    %8.1f ms  0x%08x  %s\n", t - start_, window, what.c_str());
    }

    void Handle(xcb_generic_event_t* e, double t) {
        const uint8_t type = e->response_type & 0x7F;
        if (trace_)
            Trace(e, t);
        if (type == XCB_CREATE_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_create_notify_event_t*>(e);
            if (ev->parent != root_)
                return;
            Tracked& w = windows_[ev->window];
            w.created = t;
            const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_EXPOSURE |
                                  (trace_ ? uint32_t(XCB_EVENT_MASK_PROPERTY_CHANGE) : 0u);
            xcb_change_window_attributes(c_, ev->window, XCB_CW_EVENT_MASK, &mask);
            w.damage = xcb_generate_id(c_);
            xcb_damage_create(c_, w.damage, ev->window, XCB_DAMAGE_REPORT_LEVEL_NON_EMPTY);
            xcb_flush(c_);
        } else if (type == XCB_MAP_NOTIFY) {
            const auto* ev = reinterpret_cast<xcb_map_notify_event_t*>(e);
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
            Tracked& w = it->second;
            if (w.mapped < 0)
                return;
            if (w.firstPaint < 0)
                w.firstPaint = t;
            w.lastPaint = t;
            ++w.paints;
        }
    }

public:
    void ForgetTarget() {
        windows_.erase(target_);
        target_ = 0;
    }

private:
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

// ------------------------------------------------------------ one run

struct Run {
    bool ok = false;
    std::string error;
    double createMs = NAN, mapMs = NAN, exposeMs = NAN, startMs = NAN, settledMs = NAN, closeMs = NAN;
    double maxRssMiB = NAN;
    double idleTicks = NAN, idleCpuMs = NAN, idleSwitches = NAN, idleRepaints = NAN;
    int exitCode = -1;
    std::map<std::string, std::pair<double, double>> threads; // name -> (cpu ms, switches)
};

Run Measure(Display& x, const std::string& program, const std::string& log, double idleS) {
    Run r;
    const double t0 = NowMs();
    const pid_t pid = fork();
    if (pid < 0) {
        r.error = std::string("fork: ") + std::strerror(errno);
        return r;
    }
    if (pid == 0) {
        const int in = open("/dev/null", O_RDONLY);
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (in >= 0)
            dup2(in, 0);
        if (out >= 0) {
            dup2(out, 1);
            dup2(out, 2);
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    x.Expect(pid, t0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    auto finish = [&](const std::string& why) {
        r.error = why;
        if (!ended)
            kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (pidfd >= 0)
            close(pidfd);
        x.ForgetTarget();
        return r;
    };

    // (a) mapped and first painted.
    const bool shown = x.Pump(t0 + WaitLimitMs, [&] { return x.Target() && x.Target()->firstPaint >= 0; },
                              pidfd, &ended);
    if (!shown || ended)
        return finish(ended ? "ended before its window showed" : "no painted window in time");
    const Tracked* w = x.Target();
    r.createMs = w->created - t0;
    r.mapMs = w->mapped - t0;
    r.exposeMs = w->exposed >= 0 ? w->exposed - t0 : NAN;
    r.startMs = w->firstPaint - t0;
    x.Pump(NowMs() + 10000, [&] { return NowMs() - x.Target()->lastPaint >= QuietMs; }, pidfd, &ended);
    if (ended)
        return finish("ended while showing its window");
    r.settledMs = x.Target()->lastPaint - t0;

    // (d) idle, untouched.
    const int paintsBefore = x.Target()->paints;
    const ProcessCounters before = ReadCounters(pid);
    if (before.switches == 0 && before.runNs == 0)
        return finish("no counters under /proc/" + std::to_string(pid) + "/task");
    x.Pump(NowMs() + idleS * 1000, [] { return false; }, pidfd, &ended);
    if (ended)
        return finish("ended while idle");
    const ProcessCounters after = ReadCounters(pid);
    r.idleTicks = double(after.ticks - before.ticks);
    r.idleCpuMs = double(after.runNs - before.runNs) / 1e6;
    r.idleSwitches = double(after.switches - before.switches);
    r.idleRepaints = x.Target()->paints - paintsBefore;
    for (const auto& [tid, t] : after.threads) {
        const auto b = before.threads.find(tid);
        const ThreadCounters zero;
        const ThreadCounters& was = b == before.threads.end() ? zero : b->second;
        auto& slot = r.threads[t.name];
        slot.first += double(t.runNs - was.runNs) / 1e6;
        slot.second += double(t.switches - was.switches);
    }

    // (b) the window manager's delete request to the end of the process.
    const double t1 = NowMs();
    x.RequestClose();
    x.Pump(t1 + WaitLimitMs, [] { return false; }, pidfd, &ended);
    if (!ended)
        return finish("did not end after the close request");
    r.closeMs = NowMs() - t1;

    // (c) peak memory, from the reaping.
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    close(pidfd);
    r.maxRssMiB = double(usage.ru_maxrss) / 1024.0;
    r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    x.ForgetTarget();
    // Let the window manager finish with the old window before the next start.
    x.Pump(NowMs() + 300, [] { return false; });
    if (r.exitCode != 0) {
        r.error = "exit code " + std::to_string(r.exitCode);
        return r;
    }
    r.ok = true;
    return r;
}

// ------------------------------------------------------------ report

std::string Fmt(const char* format, double v) {
    if (std::isnan(v))
        return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

void PrintRun(const char* label, int pair, const Run& r) {
    if (!r.ok) {
        std::printf("pair %2d %-9s FAILED: %s\n", pair, label, r.error.c_str());
        return;
    }
    std::printf("pair %2d %-9s start %6.1f ms (created %5.1f, map %5.1f, expose %5.1f, settled %5.1f)"
                "  close %5.1f ms  maxrss %5.1f MiB  idle: cpu %5.3f ms, %2.0f ticks, %3.0f switches,"
                " %2.0f repaints\n",
                pair, label, r.startMs, r.createMs, r.mapMs, r.exposeMs, r.settledMs, r.closeMs, r.maxRssMiB,
                r.idleCpuMs, r.idleTicks, r.idleSwitches, r.idleRepaints);
    std::fflush(stdout);
}

struct Row {
    const char* name;
    const char* unit;
    double Run::*field;
};

int Usage() {
    std::fprintf(stderr, "usage: desktop_bench [--runs N] [--warmup N] [--idle SECONDS] [--logs DIR]"
                         " [--markdown FILE] [--trace] REAL REFERENCE\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 10, warmup = 1;
    double idleS = 10;
    std::string logs = "/tmp", markdown;
    bool trace = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::exit(Usage());
            }
            return argv[++i];
        };
        if (a == "--runs")
            runs = std::atoi(value().c_str());
        else if (a == "--warmup")
            warmup = std::atoi(value().c_str());
        else if (a == "--idle")
            idleS = std::atof(value().c_str());
        else if (a == "--logs")
            logs = value();
        else if (a == "--markdown")
            markdown = value();
        else if (a == "--trace")
            trace = true;
        else if (!a.empty() && a[0] == '-')
            return Usage();
        else
            programs.push_back(a);
    }
    if (programs.size() != 2 || runs < 1)
        return Usage();

    Display x;
    x.SetTrace(trace);
    const char* labels[2] = {"real", "reference"};
    std::vector<Run> results[2];
    std::printf("desktop_bench: %d warm-up pair(s), then %d pairs, real then reference; idle %.0f s each\n"
                "  real:      %s\n  reference: %s\n",
                warmup, runs, idleS, programs[0].c_str(), programs[1].c_str());
    int failures = 0;
    for (int pair = 1 - warmup; pair <= runs; ++pair) {
        for (int k = 0; k < 2; ++k) {
            const std::string log = logs + "/" + labels[k] + "." + std::to_string(pair + warmup) + ".log";
            Run r = Measure(x, programs[k], log, pair < 1 ? std::min(idleS, 1.0) : idleS);
            if (pair < 1) {
                std::printf("warm-up %-9s %s\n", labels[k], r.ok ? "done" : r.error.c_str());
                continue;
            }
            PrintRun(labels[k], pair, r);
            failures += !r.ok;
            results[k].push_back(r);
        }
    }

    const Row measures[] = {
        {"start-up to first paint", "ms", &Run::startMs},
        {"  of it: to window created", "ms", &Run::createMs},
        {"  of it: to window mapped", "ms", &Run::mapMs},
        {"start-up to settled", "ms", &Run::settledMs},
        {"close request to exit", "ms", &Run::closeMs},
        {"peak memory (ru_maxrss)", "MiB", &Run::maxRssMiB},
        {"idle CPU time", "ms", &Run::idleCpuMs},
        {"idle CPU ticks (utime+stime)", "ticks", &Run::idleTicks},
        {"idle context switches", "", &Run::idleSwitches},
        {"idle repaints", "", &Run::idleRepaints},
    };
    auto column = [&](int k, double Run::*field) {
        std::vector<double> v;
        for (const Run& r : results[k])
            if (r.ok)
                v.push_back(r.*field);
        return v;
    };
    // Pair by pair, only pairs where both runs succeeded.
    auto pairRatios = [&](double Run::*field) {
        std::vector<double> v;
        for (size_t i = 0; i < results[0].size(); ++i)
            if (results[0][i].ok && results[1][i].ok && results[1][i].*field > 0)
                v.push_back(results[0][i].*field / (results[1][i].*field));
        return v;
    };
    auto pairDiffs = [&](double Run::*field) {
        std::vector<double> v;
        for (size_t i = 0; i < results[0].size(); ++i)
            if (results[0][i].ok && results[1][i].ok)
                v.push_back(results[0][i].*field - results[1][i].*field);
        return v;
    };

    std::ostringstream md;
    md << "| measure | Wertparameter, median | bare Qt window, median | ratio of the medians"
          " | median of the pair ratios | median of the pair differences |\n|---|---:|---:|---:|---:|---:|\n";
    std::printf("\nmedians over %zu real and %zu reference runs (pairs: ratio of medians; median of the"
                " pair ratios; median of the pair differences)\n",
                column(0, &Run::startMs).size(), column(1, &Run::startMs).size());
    for (const Row& m : measures) {
        const double a = Median(column(0, m.field)), b = Median(column(1, m.field));
        const double ratio = b > 0 ? a / b : NAN;
        const double pr = Median(pairRatios(m.field)), pd = Median(pairDiffs(m.field));
        std::printf("  %-30s real %9s %-5s reference %9s   real/ref %6s  pairs %6s  diff %9s\n", m.name,
                    Fmt("%.2f", a).c_str(), m.unit, Fmt("%.2f", b).c_str(), Fmt("%.2f", ratio).c_str(),
                    Fmt("%.2f", pr).c_str(), Fmt("%+.2f", pd).c_str());
        const std::string unit = *m.unit ? std::string(" ") + m.unit : "";
        md << "| " << m.name << " | " << Fmt("%.1f", a) << unit << " | " << Fmt("%.1f", b) << unit << " | "
           << Fmt("%.2f", ratio) << " | " << Fmt("%.2f", pr) << " | " << Fmt("%+.1f", pd) << unit << " |\n";
    }

    std::printf("\npair by pair (real/reference)\n");
    for (size_t i = 0; i < results[0].size() && i < results[1].size(); ++i) {
        const Run &a = results[0][i], &b = results[1][i];
        if (!a.ok || !b.ok) {
            std::printf("  pair %2zu: incomplete\n", i + 1);
            continue;
        }
        std::printf("  pair %2zu: start %.2f  settled %.2f  close %.2f  maxrss %+.1f MiB  idle cpu %+.3f ms"
                    "  switches %+.0f\n",
                    i + 1, a.startMs / b.startMs, a.settledMs / b.settledMs, a.closeMs / b.closeMs,
                    a.maxRssMiB - b.maxRssMiB, a.idleCpuMs - b.idleCpuMs, a.idleSwitches - b.idleSwitches);
    }

    std::printf("\nidle, thread by thread (median over runs: cpu ms, context switches)\n");
    for (int k = 0; k < 2; ++k) {
        std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> by;
        for (const Run& r : results[k])
            if (r.ok)
                for (const auto& [name, v] : r.threads) {
                    by[name].first.push_back(v.first);
                    by[name].second.push_back(v.second);
                }
        for (const auto& [name, v] : by)
            std::printf("  %-9s %-16s %7.3f ms %5.0f switches\n", labels[k], name.c_str(), Median(v.first),
                        Median(v.second));
    }

    // The goals.
    const double startRatio = Median(column(0, &Run::startMs)) / Median(column(1, &Run::startMs));
    const double rssDiff = Median(column(0, &Run::maxRssMiB)) - Median(column(1, &Run::maxRssMiB));
    const double cpuDiff = Median(column(0, &Run::idleCpuMs)) - Median(column(1, &Run::idleCpuMs));
    const double switchDiff = Median(column(0, &Run::idleSwitches)) - Median(column(1, &Run::idleSwitches));
    const double repaints = Median(column(0, &Run::idleRepaints));
    std::ostringstream goals;
    goals << "- start-up to first paint at most 1.2 times the bare window's: " << Fmt("%.2f", startRatio)
          << (startRatio <= 1.2 ? " (met)" : " (missed)") << "\n"
          << "- peak memory at most the bare window's + 6 MiB: " << Fmt("%+.1f", rssDiff) << " MiB"
          << (rssDiff <= 6 ? " (met)" : " (missed)") << "\n"
          << "- idle, untouched: CPU time beyond the bare window's " << Fmt("%+.3f", cpuDiff)
          << " ms, context switches beyond it " << Fmt("%+.0f", switchDiff) << ", repaints "
          << Fmt("%.0f", repaints) << (switchDiff <= 0 && repaints == 0 ? " (met)" : " (missed)") << "\n";
    std::printf("\ngoals\n%s", goals.str().c_str());
    if (!markdown.empty()) {
        std::ofstream out(markdown);
        out << runs << " pairs after " << warmup << " warm-up pair(s), idle " << idleS << " s:\n\n"
            << md.str() << "\n" << goals.str();
    }
    if (failures)
        std::printf("\n%d run(s) failed; see the logs in %s\n", failures, logs.c_str());
    return failures ? 1 : 0;
}
