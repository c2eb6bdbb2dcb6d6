// SPDX-License-Identifier: GPL-3.0-or-later
// For the programs linked with the main block directly (the start-up tests'):
// the termination signals are guarded before any library starts.
#include "ui/platform/Startup.h"

namespace {

void GuardEarly(int, char**, char**) {
    Startup::GuardSignals();
}

[[gnu::section(".preinit_array"), gnu::used]] void (*const Early)(int, char**, char**) = GuardEarly;

} // namespace
