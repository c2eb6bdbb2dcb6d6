// SPDX-License-Identifier: GPL-3.0-or-later
// A plain Qt Widgets page: one framed window that is a line edit, nothing of
// the program's start-up or platform room. The browser rows that load it
// show that Qt for WebAssembly still behaves the way ui/platform/wasm makes
// up for; when they fail, that code has become dead weight. What only the
// program knows it writes on the page's body: the window's frame margins
// before and after showing, and the line edit's text. With "?im=none" in
// the page's address it starts without Qt's input context, as the program does.
#include <QApplication>
#include <QLineEdit>
#include <QWindow>

#include <emscripten/val.h>

#include <string>

namespace {

std::string Margins(const QWidget& window) {
    const QMargins m = window.windowHandle()->frameMargins();
    return std::to_string(m.left()) + "," + std::to_string(m.top()) + "," +
           std::to_string(m.right()) + "," + std::to_string(m.bottom());
}

emscripten::val Body() {
    return emscripten::val::global("document")["body"]["dataset"];
}

} // namespace

int main(int argc, char** argv) {
    const std::string search = emscripten::val::global("location")["search"].as<std::string>();
    if (search.find("im=none") != std::string::npos)
        qputenv("QT_IM_MODULE", "none");
    QApplication app(argc, argv);
    QLineEdit window;
    window.setGeometry(100, 100, 300, 60);
    QObject::connect(&window, &QLineEdit::textChanged,
                     [](const QString& text) { Body().set("text", text.toStdString()); });
    window.winId();
    const std::string hidden = Margins(window);
    // (show() alone would show it full screen, unframed, in the browser)
    window.showNormal();
    window.activateWindow();
    Body().set("frameHidden", hidden);
    Body().set("frameShown", Margins(window));
    return QApplication::exec();
}
