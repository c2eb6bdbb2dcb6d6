// SPDX-License-Identifier: GPL-3.0-or-later
// The Qt widget of a control. Every control's widget is one of these: any Qt
// widget class, carrying from its construction the control it shows, so
// that a widget leads back to its control without a table beside the tree.
#pragma once

#include <QWidget>

class TControl;

// What a control's widget is besides its Qt class.
class ControlHost {
public:
    TControl* Control() const { return FControl; }
    // The control the widget shows; nullptr for any other widget.
    static TControl* ControlOf(const QObject* object);

protected:
    explicit ControlHost(TControl* control) : FControl(control) {}
    ~ControlHost() = default;

private:
    friend class TControl;
    TControl* FControl;
};

// Base: the Qt widget class. C: the control class, for the typed control().
template <class Base, class C = TControl> class ControlWidget : public Base, public ControlHost {
public:
    explicit ControlWidget(C* control) : ControlHost(control) {}

    C& control() const { return *static_cast<C*>(Control()); }
};
