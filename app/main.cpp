// The main block: start the application, create the window, run until it closes.
#include "ui/TApplication.h"
#include "window/Unit1.h"

int main() {
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode();
}
