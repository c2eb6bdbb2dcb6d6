// SPDX-License-Identifier: GPL-3.0-or-later
// What a form needs from the system it runs on: where the errors of its
// handlers go, how its window's frame is placed, the system's colours and
// fonts, and the screen's density. The application hands its own to the forms it owns, and
// a form's controls take their form's; a component that nobody with services
// owns (a test's form) gets the plain ones.
#pragma once

#include "ui/core/FramePlacement.h"
#include "ui/core/Graphics.h"
#include "ui/core/TComponent.h"

#include <exception>
#include <functional>
#include <memory>

class QWidget;

struct FormServices {
    // Shows an error that escaped an event handler; empty: standard error.
    std::function<void(std::exception_ptr)> ReportError;
    // Makes the placement of a new form's window; empty: the classic frame
    // until the window system moves the window.
    std::function<std::unique_ptr<FramePlacement>(QWidget& window)> MakePlacement;
    Graphics::ColorScheme Colors;
    Graphics::FontScheme Fonts;
    // The screen the forms are laid out for.
    int PixelsPerInch = 96;

    void Report(std::exception_ptr error) const;
    std::unique_ptr<FramePlacement> Placement(QWidget& window) const;

    // The classic colours, the stand-in fonts, the classic frame, standard
    // error, and the primary screen's density (96 without one): read once,
    // when first asked for.
    static const FormServices& Plain();
    // The primary screen's density in pixels per inch, 96 without one.
    static int ScreenDensity();
};

// The top of an owner tree whose components get the services it holds: the
// application is one; a test lays its forms out with one for a screen it
// does not have.
class ServicesRoot : public TComponent {
public:
    explicit ServicesRoot(FormServices services)
        : TComponent(nullptr), FServices(std::move(services)) {}
    const FormServices& Services() const override { return FServices; }

private:
    FormServices FServices;
};
