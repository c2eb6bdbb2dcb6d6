// SPDX-License-Identifier: GPL-3.0-or-later
// The event types a description can bind to a form's handlers by name.
#pragma once

#include "ui/core/CodePage.h"
#include "ui/core/TObject.h"

#include <exception>
#include <functional>

// A click and other plain notifications.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A character about to reach a control. The handler may replace it; code 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, Character& Key)>;

// Where an error that escapes an event handler goes. The application object
// shows it; until one is set, it is written to standard error.
void SetHandlerErrorSink(std::function<void(std::exception_ptr)> sink);
void ReportHandlerError(std::exception_ptr error);

// Runs a handler so that no error of it reaches Qt's event loop.
template <class Handler, class... Args> void CallHandler(const Handler& handler, Args&&... args) {
    if (!handler)
        return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
        ReportHandlerError(std::current_exception());
    }
}
