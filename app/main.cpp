// The main block: start the application, create the window, run until it closes.
#include "ui/application/TApplication.h"
#include "ui/platform/Startup.h"
#include "window/Unit1.h"

#ifdef __linux__
// Before any library starts (Qt's take some milliseconds), so that a
// termination signal in the program's first moments asks it to end like
// any other.
namespace {
void GuardEarly(int, char**, char**) {
    Startup::GuardSignals();
}
[[gnu::section(".preinit_array"), gnu::used]] void (*const Early)(int, char**, char**) = GuardEarly;
} // namespace
#endif

int main() {
    Application->Initialize(
        {QStringLiteral("Wertparameter"), QStringLiteral(":/res/mainicon.xpm"),
         QStringLiteral(
             "Lernprogramm zur Übergabe eines Zeichens an eine Prozedur als Wertparameter")});
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode();
}
