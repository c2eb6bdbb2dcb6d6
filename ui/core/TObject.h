// SPDX-License-Identifier: GPL-3.0-or-later
// The root of every component, and the type an event handler gets as its sender.
#pragma once

class TObject {
public:
    TObject() = default;
    TObject(const TObject&) = delete;
    TObject& operator=(const TObject&) = delete;
    virtual ~TObject() = default;
};
