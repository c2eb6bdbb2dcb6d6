// The event types a description can bind to a form's handlers by name.
#pragma once

#include "ui/CodePage.h"
#include "ui/TObject.h"

#include <functional>

// A click and other plain notifications.
using TNotifyEvent = std::function<void(TObject* Sender)>;

// A character about to reach a control. The handler may replace it; code 0 swallows it.
using TKeyPressEvent = std::function<void(TObject* Sender, Character& Key)>;
