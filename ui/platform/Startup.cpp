// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/Startup.h"

#include <QByteArray>

void Startup::SetOwnSettings() {
    // The layout is worked out in screen pixels; Qt must not scale it again.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
}
