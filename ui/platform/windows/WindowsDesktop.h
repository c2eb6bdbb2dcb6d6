// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows desktop: the application's owner window is a captioned popup of
// no size at the screen's centre that carries the taskbar entry and the task
// switcher's entry; its system menu offers only Restore, Minimize and Close.
// The main form is owned by it and so has no taskbar button of its own. The
// frame round a form is the one Windows computes for the form's styles; the
// colours are the system's, the fonts the system's own where it has them, and
// ending the session ends the program without a question.
#pragma once

#include "ui/platform/Desktop.h"

#include <QPointer>

class WindowsDesktop final : public Desktop {
public:
    // The desktop while Qt runs on Windows; nullptr otherwise (Qt offscreen, say).
    static WindowsDesktop* Instance();

    // The running executable's full path, from Windows itself.
    static QString ModulePath();

    void PrepareOwnerWindow(QWidget& owner) override;
    void PrepareMainWindow(QWidget& window, QWidget& owner) override;
    void MainWindowShown(QWidget& window, QWidget& owner) override;
    std::unique_ptr<FramePlacement> CreatePlacement(QWidget& window) override;
    std::optional<QRgb> SystemColor(unsigned index) const override;
    bool OwnFontsFirst() const override { return true; }
    void WatchSessionEnd(std::function<void()> terminate) override;
    Qt::WindowState StartState() const override;

private:
    WindowsDesktop() = default;
    ~WindowsDesktop() override;

    class SessionFilter;
    std::unique_ptr<SessionFilter> FSession;
    QPointer<QWidget> FOwner;
};
