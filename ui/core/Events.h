// SPDX-License-Identifier: GPL-3.0-or-later
// The event types a description can bind to a form's handlers by name.
#pragma once

#include "ui/core/CodePage.h"
#include "ui/core/TObject.h"

#include <exception>
#include <functional>

class TComponent;

// A click and other plain notifications.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A character about to reach a control. The handler may replace it; code 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, Character& Key)>;

// Hands an error that escaped a handler of the component to where its form's
// services show it.
void ReportHandlerError(const TComponent& component, std::exception_ptr error);

// Runs a handler of component so that no error of it reaches Qt's event loop.
template <class Handler, class... Args>
void CallHandler(const TComponent& component, const Handler& handler, Args&&... args) {
    if (!handler)
        return;
    try {
        handler(std::forward<Args>(args)...);
    } catch (...) {
        ReportHandlerError(component, std::current_exception());
    }
}
