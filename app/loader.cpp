// SPDX-License-Identifier: GPL-3.0-or-later
// The program's executable. It needs nothing but the C library, so the
// system's loader has it running within a millisecond or two; Qt and the
// program itself, whose libraries take the loader several milliseconds more
// to map and bind, are loaded from their fixed place only after the
// termination signals are held back. The program takes them over when its
// start-up has its handlers in place (ui/platform/Startup.h): a signal that
// came in between is then handled like any other.
//
// The place is absolute, so nothing beside the executable or in the
// environment decides which program code runs.
#include <csignal>
#include <cstdio>
#include <dlfcn.h>

namespace {

void HoldTerminationSignals(int, char**, char**) {
    sigset_t held;
    sigemptyset(&held);
    sigaddset(&held, SIGTERM);
    sigaddset(&held, SIGINT);
    sigaddset(&held, SIGHUP);
    sigprocmask(SIG_BLOCK, &held, nullptr);
}

// Before the C library's own start-up is done: the earliest a program can act.
[[gnu::section(".preinit_array"), gnu::used]] void (*const Early)(int, char**,
                                                                  char**) = HoldTerminationSignals;

} // namespace

int main() {
    void* program = dlopen(WP_PROGRAM_LIBRARY, RTLD_NOW | RTLD_LOCAL);
    auto* mainBlock = program ? reinterpret_cast<int (*)()>(dlsym(program, "main")) : nullptr;
    if (!mainBlock) {
        // The program is not installed as it was built: nothing of its own can say so in German.
        std::fprintf(stderr, "Wertparameter: %s\n", dlerror());
        return 1;
    }
    return mainBlock();
}
