// SPDX-License-Identifier: GPL-3.0-or-later
// The main block: start the application, create the window, run until it closes.
#include "ui/application/TApplication.h"
#include "window/Unit1.h"

int main() {
    TApplication application;
    Application->Initialize(
        {QStringLiteral("Wertparameter"), QStringLiteral(":/res/mainicon.xpm"),
         QStringLiteral(
             "Lernprogramm zur Übergabe eines Zeichens an eine Prozedur als Wertparameter")});
    Application->CreateForm(Form1);
    Application->Run();
    return Application->ExitCode();
}
