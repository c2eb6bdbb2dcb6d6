// SPDX-License-Identifier: GPL-3.0-or-later
#include "ProcCounters.h"

#include <dirent.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

// Reads a process's counters from the text files under /proc and adds up those kept per thread. A
// file that cannot be opened reads as an empty string, and the parsing turns that into zeros, so a
// thread that ends during the walk does not stop it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The names passed in begin with a newline, because "voluntary_ctxt_switches:" also occurs inside
// the "nonvoluntary" line. The extra 1 steps over the tab after the colon.
unsigned long long StatusField(const std::string& status, const char* name) {
    const size_t at = status.find(name);
    if (at == std::string::npos)
        return 0;
    return std::strtoull(status.c_str() + at + std::strlen(name) + 1, nullptr, 10);
}

} // namespace

ProcessCounters ReadCounters(pid_t pid) {
    ProcessCounters p;
    const std::string base = "/proc/" + std::to_string(pid);
    const std::string stat = ReadFile(base + "/stat");
    // The process name may itself contain spaces and parentheses, so fields are counted from the
    // last ')'. With f[0] as field 3, utime is f[11] and stime f[12].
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
            // The first number in schedstat is the time spent on the CPU, in nanoseconds; strtoull
            // stops at the space after it.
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
