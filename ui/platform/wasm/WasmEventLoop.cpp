// SPDX-License-Identifier: GPL-3.0-or-later
// The browser's loops. Qt's exec() starts the browser's main loop, which
// throws to hand control back to the page and never returns (Qt 6.4.2's and
// 6.8.2's QEventDispatcherWasm::handleApplicationExec); events then come from the
// browser one by one. So the end of the loop is the program's own: once the
// application is told to terminate, a call from the browser's loop, outside
// Qt's event handling, ends it, which may then take Qt down with it. A modal box is
// opened (exec() would need the whole program built with Asyncify: half as
// large again), and the window below it takes no input meanwhile, as with exec().
#include "ui/platform/EventLoop.h"

#include <QApplication>
#include <QDialog>

#include <emscripten.h>
#include <emscripten/val.h>

#include <utility>

namespace {

std::function<void()> LoopEnded;
bool Ending = false;

void EndLoop(void*) {
    std::function<void()> ended = std::exchange(LoopEnded, {});
    if (ended)
        ended();
}

} // namespace

void DispatchPageEvent(const char* name, const emscripten::val& detail) {
    emscripten::val init = emscripten::val::object();
    init.set("detail", detail);
    emscripten::val::global("window").call<bool>(
        "dispatchEvent", emscripten::val::global("CustomEvent").new_(emscripten::val(name), init));
}

void EventLoop::Run(std::function<void()> ended) {
    LoopEnded = std::move(ended);
    QApplication::exec();
}

void EventLoop::Quit() {
    // Not QApplication::quit(): the loop object of exec() lay on the stack
    // that the browser's main loop threw away, and quitting it writes there
    // (checked with Qt 6.4.2: QEventLoop::exit from QCoreApplication::event;
    // the close routes of tests/e2e/test_close_routes.py crashed when it was
    // called). With 6.8.2 they pass with it too, but it would end nothing:
    // that loop's exec() never returns.
    if (Ending)
        return;
    Ending = true;
    emscripten_async_call(EndLoop, nullptr, 0);
}

void EventLoop::Modal(std::unique_ptr<QDialog> box, std::function<void()> closed) {
    QDialog* shown = box.release();
    shown->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(shown, &QDialog::finished, qApp, [closed = std::move(closed)] {
        // The box is deleted later, as it closes; what follows must not find it.
        emscripten_async_call(
            [](void* call) {
                auto* after = static_cast<std::function<void()>*>(call);
                (*after)();
                delete after;
            },
            new std::function<void()>(closed), 0);
    });
    shown->setModal(true);
    shown->open();
}

void EventLoop::Ended(int exitCode) {
    // The page listens for this event and shows that the program has ended.
    emscripten::val detail = emscripten::val::object();
    detail.set("exitCode", exitCode);
    DispatchPageEvent("wertparameter-ended", detail);
}
