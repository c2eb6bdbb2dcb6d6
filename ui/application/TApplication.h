// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: it owns the forms, carries the application's title
// and icon, runs the event loop until it is told to terminate, and shows the
// errors that escape event handlers.
//
// Qt itself is started in Initialize, with no command line: nothing the user
// types after the program's name reaches Qt's own option parser.
#pragma once

#include "ui/core/TComponent.h"
#include "ui/description/DescriptionReader.h"

#include <QIcon>
#include <QString>

#include <exception>
#include <memory>

class QApplication;
class QWidget;
class OwnerWindow;
class TForm;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // What the program tells the application about itself.
    struct Program {
        // Its name to the window system (the window class); empty: the executable's.
        QString name;
        // The resource of its icon, for the taskbar entry and every window.
        QString iconResource;
        // What it is, in a sentence, for screen readers.
        QString description;
    };

    // Starts Qt. No start-up hook: nothing visible happens. Later calls do nothing.
    void Initialize(const Program& program = {});

    // Creates a form owned by the application; the first becomes the main form.
    // A form whose description cannot be read ends the program with exit code 1.
    template <class T> void CreateForm(T*& reference) {
        Initialize();
        try {
            reference = new T(this);
            FormCreated(reference);
        } catch (const DescriptionError& e) {
            reference = nullptr;
            CreationFailed(e.Message());
        }
    }

    // Shows the main form and handles events until Terminate.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    int ExitCode() const { return FExitCode; }

    TForm* MainForm() const { return FMainForm; }
    const QString& Title() const { return FTitle; }
    const QIcon& Icon() const { return FIcon; }

    // Shows an error that escaped an event handler; the program goes on.
    void HandleException(std::exception_ptr error);

    // The window that carries the application's taskbar entry: no size of its
    // own, at the screen's centre, titled with the application title.
    QWidget* OwnerWindow() const;

    // The title of an executable: its file name up to the first dot, the
    // first character as it is, the rest in lower case.
    static QString TitleFromExecutable(const QString& path);

private:
    friend class ::OwnerWindow;
    void FormCreated(TForm* form);
    void Finalize();
    void WatchTerminationSignals();
    // Makes and shows the owner window, once, after the main form.
    void ShowOwner();
    // Keeps the main form and the owner window minimized and restored together.
    void OwnerActivated();
    void OwnerStateChanged();
    void MainFormStateChanged();
    void CreationFailed(const QString& message);

    std::unique_ptr<QApplication> FQt;
    std::unique_ptr<::OwnerWindow> FOwner;
    TForm* FMainForm = nullptr;
    QString FTitle;
    QIcon FIcon;
    bool FTerminated = false;
    bool FRunning = false;
    // The main form is off the screen because the owner is minimized.
    bool FWithdrawn = false;
    bool FOwnerShown = false;
    int FExitCode = 0;
};

// The one application object, made before the main block runs.
extern TApplication* Application;
