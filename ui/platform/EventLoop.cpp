// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's loops, which block until they end.
#include "ui/platform/EventLoop.h"

#include <QApplication>
#include <QDialog>

void EventLoop::Run(std::function<void()> ended) {
    QApplication::exec();
    ended();
}

void EventLoop::Quit() {
    QApplication::quit();
}

void EventLoop::Modal(std::unique_ptr<QDialog> box, std::function<void()> closed) {
    box->exec();
    box.reset();
    closed();
}

void EventLoop::Ended(int) {}
