// SPDX-License-Identifier: GPL-3.0-or-later
// The application object: it owns the forms, carries the application's title
// and icon, runs the event loop until it is told to terminate, and shows the
// errors that escape event handlers. The program's main block makes it and
// it ends before the main block returns, Qt with it.
//
// Qt itself is started in Initialize, with no command line: nothing the user
// types after the program's name reaches Qt's own option parser. What the
// desktop shows of the application beside its forms (the taskbar entry) is
// the platform's shell's. What it installs into Qt (the style, the keyboard
// rules, what screen readers are told) is its own and leaves Qt with it.
#pragma once

#include "ui/core/Services.h"
#include "ui/core/TComponent.h"
#include "ui/description/DescriptionReader.h"

#include <QByteArray>
#include <QIcon>
#include <QString>

#include <exception>
#include <memory>

class KeyRouter;
class QApplication;
class QObject;
class Shell;
class TForm;

namespace Accessibility {
class Support;
}
namespace Graphics {
class ApplicationStyle;
}

class TApplication : public TComponent {
public:
    // Before anything else: from here on a termination signal only asks the
    // application to end, and nothing around the process steers Qt.
    TApplication();
    // The forms go first, the last created first, then the shell, what the
    // application installed into Qt, and Qt.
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

    // Shows the main form and handles events until Terminate. In the browser
    // it returns at once, and the application ends from the page's own loop.
    void Run();
    void Terminate();
    bool Terminated() const { return FTerminated; }
    int ExitCode() const { return FExitCode; }

    TForm* MainForm() const { return FMainForm; }
    const QString& Title() const { return FTitle; }
    const QIcon& Icon() const { return FIcon; }

    // Shows an error that escaped an event handler; the program goes on.
    void HandleException(std::exception_ptr error);

    // What the forms it owns get from the system.
    const FormServices& Services() const override { return FServices; }

    // The title of an executable: its file name up to the first dot, the
    // first character as it is, the rest in lower case.
    static QString TitleFromExecutable(const QString& path);

private:
    void FormCreated(TForm* form);
    void CreationFailed(const QString& message);
    void Finalize();
    // The loop has ended: the forms and Qt go, and the system is told the exit code.
    void Ended();

    // Qt keeps its command line for as long as it runs: the program's name alone.
    QByteArray FProgramName;
    int FArgc = 1;
    char* FArgv[2] = {};
    std::unique_ptr<QApplication> FQt;
    std::unique_ptr<Graphics::ApplicationStyle> FStyle;
    std::unique_ptr<Accessibility::Support> FAccessibility;
    std::unique_ptr<KeyRouter> FKeyRouter;
    // Hears the termination signals.
    std::unique_ptr<QObject> FSignalWatch;
    std::unique_ptr<Shell> FShell;
    FormServices FServices;
    TForm* FMainForm = nullptr;
    QString FTitle;
    QIcon FIcon;
    bool FInitialized = false;
    bool FTerminated = false;
    bool FRunning = false;
    int FExitCode = 0;
    // Error boxes shown and not yet closed.
    int FBoxesOpen = 0;
};

// The application object while it exists.
extern TApplication* Application;
