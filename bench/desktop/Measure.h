// SPDX-License-Identifier: GPL-3.0-or-later
// One run of one program, measured from just before fork() on:
//
//  start-up: when its window (see XWatch) was created, mapped, first exposed
//      and first painted (the first DAMAGE after its MapNotify), and "settled":
//      the last paint before the window stays unpainted for QuietMs.
//  idle: while nothing touches the window for a while, the CPU time, the
//      context switches and the repaints (ProcCounters, DAMAGE).
//  close: from the window manager's close request to the end of the process,
//      seen through a pidfd, then reaped with wait4.
//  peak memory: ru_maxrss from wait4.
#pragma once

#include <cmath>
#include <map>
#include <string>
#include <utility>

class XWatch;

// A window counts as settled once it has not been painted for this long.
inline constexpr double QuietMs = 500;

struct Run {
    bool ok = false;
    std::string error;
    double createMs = NAN, mapMs = NAN, exposeMs = NAN, startMs = NAN, settledMs = NAN,
           closeMs = NAN;
    double maxRssMiB = NAN;
    double idleTicks = NAN, idleCpuMs = NAN, idleSwitches = NAN, idleRepaints = NAN;
    int exitCode = -1;
    std::map<std::string, std::pair<double, double>> threads; // name -> (idle cpu ms, switches)
};

// Starts program with stdin from /dev/null and its output in log, and measures it.
Run Measure(XWatch& x, const std::string& program, const std::string& log, double idleS);
