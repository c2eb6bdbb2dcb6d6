// SPDX-License-Identifier: GPL-3.0-or-later
// Builds the real window from its real description, laid out for a given
// screen density, and takes it down again.
#pragma once

#include "ui/core/TScreen.h"
#include "ui/keyboard/KeyRouter.h"
#include "window/Unit1.h"

#include <QTest>

#include <memory>

struct FormAt {
    explicit FormAt(int pixelsPerInch = 96) {
        // The keyboard rules, as the application object installs them.
        KeyRouter::Install();
        TScreen::SetPixelsPerInch(pixelsPerInch);
        CurrentChar = 0;
        form.reset(new TForm1(nullptr));
    }
    ~FormAt() { TScreen::ResetPixelsPerInch(); }

    TForm1* operator->() const { return form.get(); }
    TForm1& operator*() const { return *form; }

    // Shows the window and waits until it is exposed and active.
    void show() {
        form->Show();
        QWidget* window = form->Widget();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }

    std::unique_ptr<TForm1> form;
};
