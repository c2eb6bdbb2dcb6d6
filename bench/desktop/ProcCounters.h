// SPDX-License-Identifier: GPL-3.0-or-later
// What /proc says a process has used so far: CPU time as a whole and thread by
// thread, and context switches, for telling whether an idle program wakes up.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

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

// utime+stime from /proc/PID/stat; run time (schedstat) and voluntary and
// involuntary switches (status) of every thread under /proc/PID/task.
ProcessCounters ReadCounters(pid_t pid);
