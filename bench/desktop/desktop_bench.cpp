// SPDX-License-Identifier: GPL-3.0-or-later
// Holds the real program against two Qt windows on the X server named by
// DISPLAY (bench/desktop/run.sh brings up a private Xvfb with openbox and a
// session bus for it): the same window written in plain Qt Widgets (the peer)
// and a bare Qt window with one button. After a warm-up round the three are
// started one after the other, round after round, each round in a turned
// order so that none always follows the same one; round i gives pair i.
// Measure.h says what each run measures, XWatch.h how the window is seen.
//
// Usage: desktop_bench [--runs N] [--warmup N] [--idle SECONDS] [--logs DIR]
//                      [--markdown FILE] [--trace] REAL PEER BARE
// --trace prints every event on the programs' new top-level windows as it comes.
#include "Goals.h"
#include "Measure.h"
#include "Report.h"
#include "Results.h"
#include "XWatch.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

const std::string Title = "Funktionen in ihrer Anwendung";

int Usage() {
    std::fprintf(stderr,
                 "usage: desktop_bench [--runs N] [--warmup N] [--idle SECONDS] [--logs DIR]"
                 " [--markdown FILE] [--trace] REAL PEER BARE\n");
    return 2;
}

// The load averages over 1, 5 and 15 minutes, as /proc/loadavg gives them.
std::string Load() {
    std::ifstream in("/proc/loadavg");
    std::string one, five, fifteen;
    in >> one >> five >> fifteen;
    return one + " " + five + " " + fifteen;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 12, warmup = 1;
    double idleS = 10;
    std::string logs = "/tmp", markdown;
    bool trace = false;
    std::vector<std::string> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc)
                std::exit(Usage());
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
    if (programs.size() != Programs || runs < 1)
        return Usage();

    XWatch x(Title);
    x.SetTrace(trace);
    const std::string loadBefore = Load();
    std::printf(
        "desktop_bench: %d warm-up round(s), then %d rounds of real, peer and bare in turned order;"
        " idle %.0f s each; load %s\n  real: %s\n  peer: %s\n  bare: %s\n",
        warmup, runs, idleS, loadBefore.c_str(), programs[Real].c_str(), programs[Peer].c_str(),
        programs[Bare].c_str());
    Results results;
    int failures = 0;
    for (int round = 1 - warmup; round <= runs; ++round) {
        for (int step = 0; step < Programs; ++step) {
            const Who who = Who(((round + warmup) + step) % Programs);
            const std::string log =
                logs + "/" + Labels[who] + "." + std::to_string(round + warmup) + ".log";
            Run r = Measure(x, programs[who], log, round < 1 ? std::min(idleS, 1.0) : idleS);
            if (round < 1) {
                std::printf("warm-up %-4s %s\n", Labels[who], r.ok ? "done" : r.error.c_str());
                continue;
            }
            PrintRun(who, round, r);
            failures += !r.ok;
            results.runs[who].push_back(r);
        }
    }
    const std::string loadAfter = Load();

    const std::string tables = Summarize(results);
    const std::string goals = CheckGoals(results);
    std::printf("\nload (1, 5, 15 min) before %s, after %s\n\ngoals (medians)\n%s",
                loadBefore.c_str(), loadAfter.c_str(), goals.c_str());
    if (!markdown.empty()) {
        std::ofstream out(markdown);
        out << runs << " rounds of the three programs after " << warmup
            << " warm-up round(s), idle " << idleS << " s; load averages (1, 5, 15 min) "
            << loadBefore << " before and " << loadAfter << " after:\n\n"
            << tables << "\nGoals (medians):\n\n"
            << goals;
    }
    if (failures)
        std::printf("\n%d run(s) failed; see the logs in %s\n", failures, logs.c_str());
    return failures ? 1 : 0;
}
