// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/platform/windows/TaskbarClick.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QCoreApplication>
#include <QWidget>

#include <windows.h>

class TaskbarClick::Filter final : public QAbstractNativeEventFilter {
public:
    HWND Owner = nullptr;
    HWND Main = nullptr;
    // The owner is minimized: its size last reported so.
    bool Restoring = false;

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "windows_generic_MSG")
            return false;
        const MSG* msg = static_cast<const MSG*>(message);
        if (!Owner)
            return false;
        const bool activated = msg->message == WM_ACTIVATE && LOWORD(msg->wParam) != WA_INACTIVE;
        if (msg->hwnd == Owner && msg->message == WM_SIZE) {
            // Restoring the owner activates it too, still from the main
            // window, which wine leaves active while it is hidden, and
            // before the owner hears of its new size: until then it is
            // being restored, not clicked.
            Restoring = msg->wParam == SIZE_MINIMIZED;
            return false;
        }
        if (msg->hwnd != Owner || !activated || Restoring)
            return false;
        // WM_ACTIVATE's lParam names the window that loses the activation.
        if (reinterpret_cast<HWND>(msg->lParam) == Main && IsWindowVisible(Main) &&
            !IsIconic(Main) && !IsIconic(Owner))
            // Posted, as a taskbar sends it: the activation is handled first,
            // and the minimize then goes the way of the taskbar's own.
            PostMessageW(Owner, WM_SYSCOMMAND, SC_MINIMIZE, 0);
        return false;
    }
};

TaskbarClick::TaskbarClick() : FFilter(std::make_unique<Filter>()) {}

TaskbarClick::~TaskbarClick() {
    if (QCoreApplication* app = QCoreApplication::instance())
        app->removeNativeEventFilter(FFilter.get());
}

void TaskbarClick::Follow(QWidget& owner, QWidget& mainWindow) {
    if (!FFilter->Owner)
        QCoreApplication::instance()->installNativeEventFilter(FFilter.get());
    FFilter->Owner = reinterpret_cast<HWND>(owner.winId());
    FFilter->Main = reinterpret_cast<HWND>(mainWindow.winId());
}
