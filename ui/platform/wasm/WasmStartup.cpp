// SPDX-License-Identifier: GPL-3.0-or-later
// The start-up of the program in a browser. The page gets no signals and has
// no environment of its own beyond what the program sets; Qt for WebAssembly
// brings no fonts that the window asks for (no serif at all), so the window's
// fonts come with the program as resources and are registered before the
// first form is made.
#include "ui/platform/Startup.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QWidget>
#include <QWindow>

namespace {

// Each window of Qt for WebAssembly is a canvas of its own, which takes the
// browser's focus when Qt activates the window. A menu's canvas takes it on
// showing, and on closing leaves it to the page's body, while for Qt the
// window below never stopped being active and is not activated again: the
// page's keys then reach no window (checked with Qt 6.8.2; Qt 6.4.2 drew
// every window on the screen's one canvas). So the window below a closing
// menu is activated again, which gives its canvas the focus back
// (tests/e2e/test_browser.py: a plain Qt page still drops those keys).
class PopupFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Hide || !watched->isWidgetType())
            return false;
        const auto* popup = static_cast<QWidget*>(watched);
        if (!popup->isWindow() || popup->windowType() != Qt::Popup)
            return false;
        QWidget* below =
            popup->parentWidget() ? popup->parentWidget()->window() : QApplication::activeWindow();
        if (below && below->isVisible() && below->windowHandle())
            below->windowHandle()->requestActivate();
        return false;
    }
};

} // namespace

void Startup::Prepare() {
    SetOwnSettings();
    // Keys come to the window as on the desktop, not through Qt's own input
    // context: that one (the default since Qt 6.5; checked with 6.8.2) takes
    // the keys of a focused field from a hidden text input of the page's, so
    // that Ctrl+V pastes past the key rule (its paste event commits the text
    // as typed), Shift+Insert reaches neither the field nor the browser, and
    // the field's keys go nowhere once its menu has closed. An input method
    // of a name no plugin has leaves the window with none, as in Qt 6.4.2.
    // (tests/e2e/test_browser.py: a plain Qt page still has Qt's input
    // context, and the page runs on the Qt this was checked with.)
    qputenv("QT_IM_MODULE", "none");
    // (the browser's console is no place for Qt's messages either)
    SilenceLogging();
}

void Startup::QtStarted() {
    // The window's font and the headings' (bold italic serif); nothing is
    // drawn in any other face.
    for (const char* file : {"LiberationSans-Regular.ttf", "LiberationSerif-BoldItalic.ttf"})
        QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/") + QLatin1String(file));
    qApp->installEventFilter(new PopupFocus(qApp));
}

bool Startup::TerminationRequested() {
    return false;
}

void Startup::WatchTermination(QObject&, std::function<void()>) {}

void Startup::Reached(Phase) {}
