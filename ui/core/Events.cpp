// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/Events.h"

#include <cstdio>
#include <stdexcept>

namespace {

std::function<void(std::exception_ptr)>& Sink() {
    static std::function<void(std::exception_ptr)> sink;
    return sink;
}

} // namespace

void SetHandlerErrorSink(std::function<void(std::exception_ptr)> sink) {
    Sink() = std::move(sink);
}

void ReportHandlerError(std::exception_ptr error) {
    if (Sink()) {
        Sink()(error);
        return;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "unknown error in an event handler\n");
    }
}
