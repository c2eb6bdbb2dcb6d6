// SPDX-License-Identifier: GPL-3.0-or-later
// The one clock every figure of the desktop benchmark is read from, and the median.
#pragma once

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

inline double NowMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}
