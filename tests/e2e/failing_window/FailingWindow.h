// SPDX-License-Identifier: GPL-3.0-or-later
// A stand-in for the window unit, for start-up tests of the real main block:
// its TForm1 cannot be created, because the description it reads is missing
// or broken. Each test program links one definition of LoadFailingDescription.
#pragma once

class TForm;
struct FormBindings;

// Reads this program's description into the form; throws DescriptionError.
void LoadFailingDescription(TForm& form, const FormBindings& bindings);
