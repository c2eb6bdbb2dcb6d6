/*
 * Carries the program from start to exit. Initialize sets up Qt and its look, Run shows the main
 * form and stays in the event loop, and Finalize tears everything down. The one static object,
 * reached through Application, holds the state: FTerminated records that a stop was requested, and
 * FRunning tells Terminate whether there is a loop to quit. Exceptions from handlers arrive in
 * HandleException through the sink set in Initialize.
 */
#include "ui/TApplication.h"

#include "ui/Graphics.h"
#include "ui/TForm.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <csignal>

namespace {

// Constructed before main starts, so creating Qt's application object is left to Initialize.
TApplication TheApplication;

// The executable's own path, whatever name it was started by.
QString ExecutablePath() {
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? self.canonicalFilePath() : QString();
}

} // namespace

TApplication* Application = &TheApplication;

TApplication::TApplication() : TComponent(nullptr) {}

TApplication::~TApplication() = default;

// Cuts at the first dot and lowers all but the first character, which keeps its case:
// "/opt/PROJEKT.bin.1" gives "Projekt".
QString TApplication::TitleFromExecutable(const QString& path) {
    QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

void TApplication::Initialize() {
    if (FQt)
        return;
    // The layout is worked out in screen pixels; Qt must not scale it again.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    qunsetenv("QT_AUTO_SCREEN_SCALE_FACTOR");

    // QApplication refers to argc and argv for its whole life, so they must be static.
    static int argc = 1;
    static char name[] = "Wertparameter";
    static char* argv[] = {name, nullptr};
    FQt = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(Graphics::ClassicStyle());
    QApplication::setPalette(Graphics::ClassicPalette());

    FTitle = TitleFromExecutable(ExecutablePath());
    QApplication::setApplicationName(FTitle);
    QApplication::setApplicationDisplayName(FTitle);
    FIcon = QIcon(QPixmap(QStringLiteral(":/res/mainicon.xpm")));
    QApplication::setWindowIcon(FIcon);
    SetHandlerErrorSink([this](std::exception_ptr e) { HandleException(e); });
}

void TApplication::FormCreated(TForm* form) {
    // The first form created becomes the main form; later ones do not replace it.
    if (!FMainForm)
        FMainForm = form;
}

// When this is called before Run, the box runs its own event loop, and Terminate just sets the
// flag that makes Run go straight to Finalize.
void TApplication::CreationFailed(const QString& message) {
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Anwendungsfehler"), message,
                    QMessageBox::Ok);
    box.exec();
    FExitCode = 1;
    Terminate();
}

void TApplication::Run() {
    if (!FTerminated && FMainForm) {
        FMainForm->Show();
        FRunning = true;
        QApplication::exec();
        FRunning = false;
    }
    Finalize();
}

// Deleting a component must also remove it from Components(), or the loop would not end.
void TApplication::Finalize() {
    // The forms go first, the last created first, and Qt after them: all
    // while Qt's own globals still exist.
    while (!Components().empty())
        delete Components().back();
    FMainForm = nullptr;
    // The sink captured this object, so it is dropped here.
    SetHandlerErrorSink(nullptr);
    FQt.reset();
}

void TApplication::Terminate() {
    FTerminated = true;
    if (FRunning)
        QApplication::quit();
}

void TApplication::HandleException(std::exception_ptr error) {
    QString message;
    try {
        // Rethrowing recovers the exception's type; error must not be null.
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) {
        message = QStringLiteral("Unbekannter Fehler");
    }
    QWidget* window = FMainForm ? FMainForm->Widget() : nullptr;
    if (window)
        window->setEnabled(false);
    QMessageBox box(QMessageBox::Critical, FTitle, message, QMessageBox::Ok);
    box.exec();
    if (window) {
        window->setEnabled(true);
        window->activateWindow();
    }
}
