// SPDX-License-Identifier: GPL-3.0-or-later
// The runs of the three programs, pair by pair: the real program, the same
// window in plain Qt (the peer) and a bare Qt window. Pair i is the i-th run
// of each; a pair counts only where the runs compared both succeeded.
#pragma once

#include "Clock.h"
#include "Measure.h"

#include <vector>

enum Who { Real = 0, Peer = 1, Bare = 2 };
inline constexpr int Programs = 3;

struct Results {
    std::vector<Run> runs[Programs];

    std::vector<double> Column(Who k, double Run::*field) const {
        std::vector<double> v;
        for (const Run& r : runs[k])
            if (r.ok)
                v.push_back(r.*field);
        return v;
    }
    double MedianOf(Who k, double Run::*field) const { return Median(Column(k, field)); }

    // The real program's figure over the other's, pair by pair.
    std::vector<double> PairRatios(double Run::*field, Who against) const {
        std::vector<double> v;
        for (size_t i = 0; i < runs[Real].size() && i < runs[against].size(); ++i) {
            const Run &a = runs[Real][i], &b = runs[against][i];
            if (a.ok && b.ok && b.*field > 0)
                v.push_back(a.*field / (b.*field));
        }
        return v;
    }
    std::vector<double> PairDiffs(double Run::*field, Who against) const {
        std::vector<double> v;
        for (size_t i = 0; i < runs[Real].size() && i < runs[against].size(); ++i) {
            const Run &a = runs[Real][i], &b = runs[against][i];
            if (a.ok && b.ok)
                v.push_back(a.*field - b.*field);
        }
        return v;
    }
};
