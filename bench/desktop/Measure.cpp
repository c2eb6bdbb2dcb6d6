// SPDX-License-Identifier: GPL-3.0-or-later
#include "Measure.h"

#include "Clock.h"
#include "ProcCounters.h"
#include "XWatch.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace {

// How long a window may take to show, and a program to end.
constexpr double WaitLimitMs = 20000;

} // namespace

// Takes one program through its whole life, start, idle and close, and fills a Run on the way. The
// X events and the end of the process are both awaited in XWatch::Pump, so a program that dies
// early ends the current phase at once. Each early return after the fork goes through `finish`,
// which leaves no child behind; ok becomes true only at the very end.
Run Measure(XWatch& x, const std::string& program, const std::string& log, double idleS) {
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
        // If the exec fails, _exit leaves the forked copy without running the benchmark's own exit
        // handlers or flushing its buffers a second time.
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // Events that arrived since the fork are still queued on the connection, since only Pump reads
    // them; setting the pid here is early enough.
    x.Expect(pid, t0);
    const int pidfd = int(syscall(SYS_pidfd_open, pid, 0));
    bool ended = false;
    // A child that has ended stays a zombie until waitpid, so its pid cannot have been reused.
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

    // Start-up: mapped, first painted, settled.
    const bool shown = x.Pump(
        t0 + WaitLimitMs, [&] { return x.Target() && x.Target()->firstPaint >= 0; }, pidfd, &ended);
    // Pump also returns true when the pidfd becomes readable, so `ended` has to be tested as well.
    if (!shown || ended)
        return finish(ended ? "ended before its window showed" : "no painted window in time");
    const Tracked* w = x.Target();
    r.createMs = w->created - t0;
    r.mapMs = w->mapped - t0;
    r.exposeMs = w->exposed >= 0 ? w->exposed - t0 : NAN;
    r.startMs = w->firstPaint - t0;
    x.Pump(
        NowMs() + 10000, [&] { return NowMs() - x.Target()->lastPaint >= QuietMs; }, pidfd, &ended);
    if (ended)
        return finish("ended while showing its window");
    // The figure is the last paint, not the end of the wait: a last paint at 180 ms gives 180,
    // though the quiet is only certain at 680 ms.
    r.settledMs = x.Target()->lastPaint - t0;

    // Idle, untouched.
    const int paintsBefore = x.Target()->paints;
    const ProcessCounters before = ReadCounters(pid);
    // A process that has shown a window has used some CPU time, so two zeros mean that its tasks
    // could not be read.
    if (before.switches == 0 && before.runNs == 0)
        return finish("no counters under /proc/" + std::to_string(pid) + "/task");
    x.Pump(
        NowMs() + idleS * 1000, [] { return false; }, pidfd, &ended);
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
        // A thread born during the idle time has no earlier entry and counts from zero. Threads
        // with the same name are added up in one slot.
        const ThreadCounters& was = b == before.threads.end() ? zero : b->second;
        auto& slot = r.threads[t.name];
        slot.first += double(t.runNs - was.runNs) / 1e6;
        slot.second += double(t.switches - was.switches);
    }

    // The window manager's delete request to the end of the process.
    const double t1 = NowMs();
    x.RequestClose();
    x.Pump(
        t1 + WaitLimitMs, [] { return false; }, pidfd, &ended);
    if (!ended)
        return finish("did not end after the close request");
    r.closeMs = NowMs() - t1;

    int status = 0;
    rusage usage{};
    // The process is reaped only after closeMs is taken. ru_maxrss is in KiB on Linux, hence the
    // division by 1024.
    wait4(pid, &status, 0, &usage);
    close(pidfd);
    r.maxRssMiB = double(usage.ru_maxrss) / 1024.0;
    // Death by a signal becomes 128 plus its number, as in a shell: SIGTERM (15) gives 143.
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
