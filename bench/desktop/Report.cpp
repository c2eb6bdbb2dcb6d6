// SPDX-License-Identifier: GPL-3.0-or-later
#include "Report.h"

#include <cstdio>
#include <map>
#include <sstream>

namespace {

// Writes the results twice in step: aligned text goes to stdout at once, while the same figures
// are gathered as Markdown and returned. PrintRun reports a single run, and Summarize works on all
// of them: first a table of medians driven by Rows, then the pairs one by one, then the idle
// threads. Fmt gives both outputs "-" where a median or ratio has no value.
std::string Fmt(const char* format, double v) {
    if (std::isnan(v))
        return "-";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, v);
    return buffer;
}

// A row picks its figure by pointer to member, so one loop in Summarize can handle all of them. A
// name that begins with two spaces is a part of the row above it.
struct Row {
    const char* name;
    const char* unit;
    double Run::*field;
    bool ratios; // whether a ratio says anything (not for figures that are mostly zero)
};

constexpr Row Rows[] = {
    {"start-up to settled", "ms", &Run::settledMs, true},
    {"start-up to first paint", "ms", &Run::startMs, true},
    {"  of it: to window created", "ms", &Run::createMs, true},
    {"  of it: to window mapped", "ms", &Run::mapMs, true},
    {"close request to exit", "ms", &Run::closeMs, true},
    {"peak memory (ru_maxrss)", "MiB", &Run::maxRssMiB, true},
    {"idle CPU time", "ms", &Run::idleCpuMs, false},
    {"idle CPU ticks (utime+stime)", "ticks", &Run::idleTicks, false},
    {"idle context switches", "", &Run::idleSwitches, false},
    {"idle repaints", "", &Run::idleRepaints, false},
};

// Markdown drops leading spaces in a table cell, so the indent of a sub-row is rebuilt from
// non-breaking ones. rfind with position 0 matches only at the start of the name.
std::string MarkdownName(const char* name) {
    std::string s = name;
    if (s.rfind("  ", 0) == 0)
        s = "&nbsp;&nbsp;" + s.substr(2);
    return s;
}

} // namespace

// A failed run prints only its error, as its figures may be partly unset.
void PrintRun(Who who, int pair, const Run& r) {
    if (!r.ok) {
        std::printf("pair %2d %-4s FAILED: %s\n", pair, Labels[who], r.error.c_str());
        return;
    }
    std::printf(
        "pair %2d %-4s settled %6.1f ms (created %5.1f, map %5.1f, expose %5.1f, first paint %5.1f)"
        "  close %5.1f ms  maxrss %5.1f MiB  idle: cpu %5.3f ms, %2.0f ticks, %3.0f switches,"
        " %2.0f repaints\n",
        pair, Labels[who], r.settledMs, r.createMs, r.mapMs, r.exposeMs, r.startMs, r.closeMs,
        r.maxRssMiB, r.idleCpuMs, r.idleTicks, r.idleSwitches, r.idleRepaints);
    // Stdout is buffered in blocks when it goes to a file or a pipe; the flush shows each run as
    // soon as it has ended.
    std::fflush(stdout);
}

// Failed runs are left out of every median here, and the run counts in the heading are those of
// the successful ones.
std::string Summarize(const Results& results) {
    std::ostringstream md;
    md << "| measure | Wertparameter | plain-Qt peer | bare Qt window | real/peer, medians | "
          "real/peer, pairs"
          " | real/bare, medians | real/bare, pairs |\n|---|---:|---:|---:|---:|---:|---:|---:|\n";
    std::printf("\nmedians over %zu real, %zu peer and %zu bare runs; ratios: of the medians, and "
                "the median"
                " of the pair ratios (idle rows: of the pair differences)\n",
                results.Column(Real, &Run::settledMs).size(),
                results.Column(Peer, &Run::settledMs).size(),
                results.Column(Bare, &Run::settledMs).size());
    std::printf("  %-30s %9s %9s %9s     %-16s %-16s\n", "", "real", "peer", "bare", "real/peer",
                "real/bare");
    for (const Row& m : Rows) {
        // Indexed by the values of Who, which is why the loop can convert its counter to one.
        double med[Programs];
        for (int k = 0; k < Programs; ++k)
            med[k] = results.MedianOf(Who(k), m.field);
        std::string ratio[2], pairs[2];
        for (int j = 0; j < 2; ++j) {
            const Who against = j == 0 ? Peer : Bare;
            if (m.ratios) {
                // The test is false for zero and for NaN alike, so a reference without a usable
                // median gives "-" instead of a division.
                ratio[j] = Fmt("%.2f", med[against] > 0 ? med[Real] / med[against] : NAN);
                // The two ratios can differ. Real runs of 100, 200 and 300 against 100, 400 and
                // 150 have medians 200 and 150, a ratio of 1.33; the pair ratios are 1.0, 0.5 and
                // 2.0, with a median of 1.0. The second compares only runs of the same pair.
                pairs[j] = Fmt("%.2f", Median(results.PairRatios(m.field, against)));
            } else {
                ratio[j] = "-";
                // PairRatios drops pairs whose reference is zero, which would be most of an idle
                // row; differences keep them. The sign is printed, so +2 means that the real
                // program used more.
                pairs[j] = Fmt("%+.3g", Median(results.PairDiffs(m.field, against)));
            }
        }
        std::printf("  %-30s %9s %9s %9s %-5s %6s %6s      %6s %6s\n", m.name,
                    Fmt("%.2f", med[Real]).c_str(), Fmt("%.2f", med[Peer]).c_str(),
                    Fmt("%.2f", med[Bare]).c_str(), m.unit, ratio[0].c_str(), pairs[0].c_str(),
                    ratio[1].c_str(), pairs[1].c_str());
        // Rows without a unit hold an empty string, whose first character is the terminating zero;
        // they get no trailing space.
        const std::string unit = *m.unit ? std::string(" ") + m.unit : "";
        md << "| " << MarkdownName(m.name) << " | " << Fmt("%.1f", med[Real]) << unit << " | "
           << Fmt("%.1f", med[Peer]) << unit << " | " << Fmt("%.1f", med[Bare]) << unit << " | "
           << ratio[0] << " | " << pairs[0] << " | " << ratio[1] << " | " << pairs[1] << " |\n";
    }

    md << "\nThe pairs columns hold the median of the pair ratios; for the idle rows, whose "
          "figures are"
          " mostly zero, the median of the pair differences.\n";

    md << "\nPair by pair (settled start-up and close, ms):\n\n"
          "| pair | real | peer | bare | real/peer | real/bare | close: real | peer | bare | "
          "real/bare |\n"
          "|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n";
    std::printf(
        "\npair by pair: settled start-up (ms) and close (ms), with the real program's ratios\n");
    // Stops at the shortest list, so a pair that not all three programs have reached is not shown.
    const size_t n =
        std::min({results.runs[Real].size(), results.runs[Peer].size(), results.runs[Bare].size()});
    for (size_t i = 0; i < n; ++i) {
        const Run &a = results.runs[Real][i], &p = results.runs[Peer][i],
                  &b = results.runs[Bare][i];
        // Stricter than PairRatios, which needs only the two runs it compares: here one failed run
        // blanks the whole row, as the row shows all three.
        if (!a.ok || !p.ok || !b.ok) {
            std::printf("  pair %2zu: incomplete\n", i + 1);
            // One number, one word and eight empty cells keep the table's ten columns.
            md << "| " << i + 1 << " | incomplete | | | | | | | | |\n";
            continue;
        }
        std::printf("  pair %2zu: settled %6.1f %6.1f %6.1f  real/peer %.2f  real/bare %.2f   "
                    "close %5.1f %5.1f"
                    " %5.1f  real/bare %.2f   maxrss real-bare %+.1f MiB\n",
                    i + 1, a.settledMs, p.settledMs, b.settledMs, a.settledMs / p.settledMs,
                    a.settledMs / b.settledMs, a.closeMs, p.closeMs, b.closeMs,
                    a.closeMs / b.closeMs, a.maxRssMiB - b.maxRssMiB);
        md << "| " << i + 1 << " | " << Fmt("%.1f", a.settledMs) << " | "
           << Fmt("%.1f", p.settledMs) << " | " << Fmt("%.1f", b.settledMs) << " | "
           << Fmt("%.2f", a.settledMs / p.settledMs) << " | "
           << Fmt("%.2f", a.settledMs / b.settledMs) << " | " << Fmt("%.1f", a.closeMs) << " | "
           << Fmt("%.1f", p.closeMs) << " | " << Fmt("%.1f", b.closeMs) << " | "
           << Fmt("%.2f", a.closeMs / b.closeMs) << " |\n";
    }

    std::printf("\nidle, thread by thread (median over runs: cpu ms, context switches)\n");
    for (int k = 0; k < Programs; ++k) {
        // Keyed by thread name, since thread ids differ from run to run. A run without a thread of
        // that name adds no zero, so each median covers only the runs in which the thread was
        // present at the end of the idle time.
        std::map<std::string, std::pair<std::vector<double>, std::vector<double>>> by;
        for (const Run& r : results.runs[k])
            if (r.ok)
                for (const auto& [name, v] : r.threads) {
                    by[name].first.push_back(v.first);
                    by[name].second.push_back(v.second);
                }
        for (const auto& [name, v] : by)
            std::printf("  %-4s %-16s %7.3f ms %5.0f switches\n", Labels[k], name.c_str(),
                        Median(v.first), Median(v.second));
    }
    return md.str();
}
