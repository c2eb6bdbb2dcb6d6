// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/Events.h"

#include "ui/core/Services.h"
#include "ui/core/TComponent.h"

// Passes an exception caught from a handler to the component's services for reporting.
void ReportHandlerError(const TComponent& component, std::exception_ptr error) {
    component.Services().Report(error);
}
