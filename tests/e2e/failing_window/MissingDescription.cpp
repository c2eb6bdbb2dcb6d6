// SPDX-License-Identifier: GPL-3.0-or-later
// The window's description is not among the program's resources.
#include "tests/e2e/failing_window/FailingWindow.h"

#include "ui/description/DescriptionReader.h"

void LoadFailingDescription(TForm& form, const FormBindings& bindings) {
    ReadDescription(form, QStringLiteral(":/window/Missing.json"), bindings);
}
