// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/application/TApplication.h"

#include "ui/controls/TForm.h"
#include "ui/core/Accessibility.h"
#include "ui/core/Graphics.h"
#include "ui/keyboard/KeyRouter.h"
#include "ui/platform/EventLoop.h"
#include "ui/platform/Shell.h"
#include "ui/platform/Startup.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

TApplication* Application = nullptr;

TApplication::TApplication() : TComponent(nullptr) {
    Application = this;
    // A test's Qt is started already, with its own start-up.
    if (!qApp)
        Startup::Prepare();
}

TApplication::~TApplication() {
    Finalize();
    if (Application == this)
        Application = nullptr;
}

QString TApplication::TitleFromExecutable(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void TApplication::Initialize(const Program& program) {
    if (FInitialized)
        return;
    FInitialized = true;
    if (!qApp) {
        FProgramName =
            (program.name.isEmpty() ? QFileInfo(Shell::ExecutablePath()).fileName() : program.name)
                .toLocal8Bit();
        FArgv[0] = FProgramName.data();
        FQt = std::make_unique<QApplication>(FArgc, FArgv);
        Startup::QtStarted();
    }
    // Before any widget exists, so that installing the German action names
    // sends no widget a language change.
    FAccessibility = std::make_unique<Accessibility::Support>();
    QApplication::setQuitOnLastWindowClosed(false);

    FShell = Shell::Make({[this] {
                              if (FMainForm)
                                  FMainForm->Close();
                          },
                          [this] { Terminate(); }});
    FAccessibility->SetApplicationWindow(FShell->ApplicationWindow());
    // What the forms take from the system, and this object's box for their
    // handlers' errors.
    FServices = FShell->Services();
    FServices.ReportError = [this](std::exception_ptr e) { HandleException(e); };
    FStyle = std::make_unique<Graphics::ApplicationStyle>();
    QApplication::setPalette(FServices.Colors.Palette());
    // The default font, which every control starts with before its own: so
    // no widget is first laid out in Qt's default font, matched only for that.
    QApplication::setFont(TFont().ToQFont(FServices.Fonts));

    FKeyRouter = std::make_unique<KeyRouter>();

    FTitle = TitleFromExecutable(Shell::ExecutablePath());
    QApplication::setApplicationName(FTitle);
    if (!program.iconResource.isEmpty())
        FIcon = QIcon(QPixmap::fromImage(Graphics::ReadPicture(program.iconResource)));
    QApplication::setWindowIcon(FIcon);
    FAccessibility->SetApplicationDescription(program.description);
    // A signal is only noted; the event loop does the terminating, for as
    // long as this object lives, not as long as Qt.
    FSignalWatch = std::make_unique<QObject>();
    Startup::WatchTermination(*FSignalWatch, [this] { Terminate(); });
}

void TApplication::FormCreated(TForm* form) {
    if (FMainForm)
        return;
    FMainForm = form;
    form->SetCloseAction([this] { Terminate(); });
}

void TApplication::CreationFailed(const QString& message) {
    auto box = std::make_unique<QMessageBox>(
        QMessageBox::Critical, QStringLiteral("Anwendungsfehler"), message, QMessageBox::Ok);
    // The program now runs, with the box as its window.
    Startup::Reached(Startup::Phase::Running);
    FBoxesOpen++;
    EventLoop::Modal(std::move(box), [this] {
        FBoxesOpen--;
        FExitCode = 1;
        Terminate();
    });
}

void TApplication::Run() {
    // A termination signal that came while the program started ends it before its window shows.
    if (Startup::TerminationRequested())
        Terminate();
    if (!FTerminated && FMainForm) {
        TForm* form = FMainForm;
        FShell->ShowMainWindow(
            *form->Widget(), [form] { form->Show(); }, FTitle, FIcon);
        Startup::Reached(Startup::Phase::Running);
    }
    // Where a box cannot block (the browser), the error box of a form that
    // could not be made is still open here, and the loop runs for it.
    if (!FTerminated && (FMainForm || FBoxesOpen > 0)) {
        FRunning = true;
        EventLoop::Run([this] { Ended(); });
        return;
    }
    Ended();
}

void TApplication::Ended() {
    FRunning = false;
    Finalize();
    Startup::Reached(Startup::Phase::Done);
    EventLoop::Ended(FExitCode);
}

void TApplication::Finalize() {
    if (FShell)
        FShell->Release();
    // The forms go first, the last created first, then the shell's windows,
    // then what this object installed into Qt, and Qt after them: all while
    // Qt's own globals still exist.
    while (!Components().empty())
        delete Components().back();
    FMainForm = nullptr;
    FServices = {};
    FShell.reset();
    FSignalWatch.reset();
    FKeyRouter.reset();
    FAccessibility.reset();
    FStyle.reset();
    FQt.reset();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FRunning)
        EventLoop::Quit();
}

void TApplication::HandleException(std::exception_ptr error) {
    QString message;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    // Modal to the whole application: the main form takes no input meanwhile
    // and keeps its focus for afterwards.
    QWidget* window = FMainForm ? FMainForm->Widget() : nullptr;
    auto box = std::make_unique<QMessageBox>(QMessageBox::Critical, FTitle, message,
                                             QMessageBox::Ok, window);
    box->setWindowModality(Qt::ApplicationModal);
    FBoxesOpen++;
    EventLoop::Modal(std::move(box), [this] {
        FBoxesOpen--;
        QWidget* shown = FMainForm ? FMainForm->Widget() : nullptr;
        if (shown && shown->isVisible())
            shown->activateWindow();
    });
}
