// SPDX-License-Identifier: GPL-3.0-or-later
#include "Goals.h"

#include <cmath>
#include <cstdio>
#include <sstream>

namespace {

// Turns the collected runs into one verdict line for each row of a fixed table. A row names a
// figure by pointer to member, so CheckGoals can take the median of that figure for the real
// program and for the program in the row, then apply the row's kind of test. The verdict rests on
// medians over successful runs; the pair-by-pair ratio is printed beside it for information only.
enum class Test {
    RatioAtMost,  // median over the other's median
    ExcessAtMost, // median minus the other's median
    None,         // the median is zero
};

struct Goal {
    const char* text;
    double Run::*field;
    Who against;
    Test test;
    double limit;
    const char* unit;
};

constexpr Goal Table[] = {
    {"settled start-up at most 1.0 times the plain-Qt peer's", &Run::settledMs, Peer,
     Test::RatioAtMost, 1.0, ""},
    {"settled start-up at most 1.15 times the bare window's", &Run::settledMs, Bare,
     Test::RatioAtMost, 1.15, ""},
    {"close request to exit at most 1.1 times the bare window's", &Run::closeMs, Bare,
     Test::RatioAtMost, 1.1, ""},
    {"peak memory at most the bare window's + 6 MiB", &Run::maxRssMiB, Bare, Test::ExcessAtMost, 6,
     " MiB"},
    {"idle: no CPU time", &Run::idleCpuMs, Real, Test::None, 0, " ms"},
    {"idle: no context switches", &Run::idleSwitches, Real, Test::None, 0, ""},
    {"idle: no repaints", &Run::idleRepaints, Real, Test::None, 0, ""},
};

std::string Figure(const char* format, double v) {
    if (std::isnan(v))
        return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

} // namespace

std::string CheckGoals(const Results& results) {
    std::ostringstream out;
    for (const Goal& g : Table) {
        // With no successful run the median is NaN. Every comparison below is then false, so a
        // goal without data is reported as missed, with "-" as its figure.
        const double mine = results.MedianOf(Real, g.field);
        const double theirs = results.MedianOf(g.against, g.field);
        bool met = false;
        std::string figure;
        switch (g.test) {
        case Test::RatioAtMost: {
            // The unrounded ratio is compared: 1.154 against a limit of 1.15 prints as "1.15" and
            // is still missed.
            const double ratio = mine / theirs;
            met = ratio <= g.limit;
            figure = Figure("%.2f", ratio) + " (" +
                     Figure("%.2f", Median(results.PairRatios(g.field, g.against))) +
                     " pair by pair)";
            break;
        }
        case Test::ExcessAtMost:
            met = mine - theirs <= g.limit;
            figure = Figure("%+.1f", mine - theirs) + g.unit;
            break;
        case Test::None:
            // For these rows `against` is Real itself, and only `mine` is used.
            met = mine == 0;
            figure = Figure("%.3g", mine) + g.unit;
            break;
        }
        out << "- " << g.text << ": " << figure << (met ? " (met)" : " (missed)") << "\n";
    }
    return out.str();
}
