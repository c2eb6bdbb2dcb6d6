// SPDX-License-Identifier: GPL-3.0-or-later
// The window's description breaks off in the middle of a property.
#include "tests/e2e/failing_window/FailingWindow.h"

#include "ui/description/DescriptionReader.h"

void LoadFailingDescription(TForm& form, const FormBindings& bindings) {
    ReadDescription(form,
                    QByteArrayLiteral("{\n  \"class\": \"TForm1\",\n  \"name\": \"Form1\",\n"
                                      "  \"Caption\": \"Funktionen in ihrer Anw"),
                    QStringLiteral("Broken.json"), bindings);
}
