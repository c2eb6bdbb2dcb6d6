// SPDX-License-Identifier: GPL-3.0-or-later
// A plain Qt Widgets program: one window titled "PlainQt", nothing of the
// program's start-up. The rows that run it show that Qt still behaves the
// way the program's start-up makes up for; when they fail, that start-up
// code has become dead weight.
#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("PlainQt"));
    window.resize(200, 100);
    window.show();
    return QApplication::exec();
}
