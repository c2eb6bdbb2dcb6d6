// SPDX-License-Identifier: GPL-3.0-or-later
// The bare Qt Widgets window that the desktop benchmark holds the real program
// against: one top-level window with the real window's caption, place and
// client size, one push button where "Cäsar-Chiffre" stands, nothing else.
// Closing it ends the program with exit code 0, as Qt does by default.
#include "StockFrame.h"
#include "Unit1Layout.h"

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QString::fromUtf8(Unit1Layout::Caption));
    const QRect client = StockFrame::ClientOf(Unit1Layout::Bounds);
    window.move(client.topLeft());
    window.resize(client.size());
    constexpr const Unit1Layout::Control& cipher = Unit1Layout::Find("Button1");
    QPushButton button(QString::fromUtf8(cipher.caption), &window);
    button.setGeometry(cipher.onWindow.left, cipher.onWindow.top, cipher.onWindow.width,
                       cipher.onWindow.height);
    window.show();
    return QApplication::exec();
}
