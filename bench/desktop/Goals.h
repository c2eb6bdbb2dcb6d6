// SPDX-License-Identifier: GPL-3.0-or-later
// The goals the real program is held to, one row each, and their verdicts.
#pragma once

#include "Results.h"

#include <string>

// One line per goal, "- what: figure (met)" or "(missed)", in Markdown.
std::string CheckGoals(const Results& results);
