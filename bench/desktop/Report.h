// SPDX-License-Identifier: GPL-3.0-or-later
// What the desktop benchmark prints: each run as it ends, then the medians of
// the three programs with the real program's ratios to both references, the
// pairs one by one, and the idle threads; the same tables in Markdown.
#pragma once

#include "Results.h"

#include <string>

inline constexpr const char* Labels[Programs] = {"real", "peer", "bare"};

void PrintRun(Who who, int pair, const Run& r);

// Prints the summary and returns its tables in Markdown.
std::string Summarize(const Results& results);
