// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the real window from its real description, laid out for a given
// screen density, and takes it down again.
#pragma once

#include "ui/core/Accessibility.h"
#include "ui/core/Graphics.h"
#include "ui/core/Services.h"
#include "ui/keyboard/KeyRouter.h"
#include "window/Unit1.h"

#include <QTest>

#include <memory>

// The services of a screen of the given density, otherwise the plain ones.
inline FormServices ScreenOf(int pixelsPerInch) {
    FormServices services;
    services.PixelsPerInch = pixelsPerInch;
    return services;
}

struct FormAt {
    explicit FormAt(int pixelsPerInch = 96) : FormAt(ScreenOf(pixelsPerInch)) {}
    explicit FormAt(FormServices services) : screen(std::move(services)) {
        CurrentChar = 0;
        form.reset(new TForm1(&screen));
    }

    TForm1* operator->() const { return form.get(); }
    TForm1& operator*() const { return *form; }

    // Shows the window and waits until it is exposed and active.
    void show() {
        form->Show();
        QWidget* window = form->Widget();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    // What the application object installs into Qt, made before the form
    // and gone after it, as the application's.
    Graphics::ApplicationStyle style;
    Accessibility::Support accessibility;
    KeyRouter router;
    // Owns the form as the application would; the form goes first.
    ServicesRoot screen;
    std::unique_ptr<TForm1> form;
};
