// SPDX-License-Identifier: GPL-3.0-or-later
// The Windows shell: the application's owner window is a captioned popup of
// no size at the screen's centre that carries the taskbar entry and the task
// switcher's entry; its system menu offers only Restore, Minimize and Close.
// The main form is owned by it and so has no taskbar button of its own. The
// frame round a form is the one Windows computes for the form's styles; the
// colours are the system's, the fonts the system's own where it has them, and
// ending the session ends the program without a question.
#pragma once

#include "ui/platform/OwnerShell.h"

class TaskbarClick;

class WindowsShell final : public OwnerShell {
public:
    explicit WindowsShell(Requests requests);
    ~WindowsShell() override;

    std::unique_ptr<FramePlacement> MakePlacement(QWidget& window) override;
    std::optional<QRgb> SystemColor(unsigned index) const override;
    bool OwnFontsFirst() const override { return true; }
    Graphics::TextMeasure TextHeightMeasure() const override;

protected:
    void PrepareOwnerWindow(QWidget& owner) override;
    void PrepareMainWindow(QWidget& window, QWidget& owner) override;
    void MainWindowShown(QWidget& window, QWidget& owner) override;
    Qt::WindowState StartState() const override;

private:
    class SessionFilter;
    std::unique_ptr<SessionFilter> FSession;
    std::unique_ptr<TaskbarClick> FTaskbarClick;
};
