// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/description/ClassRegistry.h"

#include "ui/controls/TBitBtn.h"
#include "ui/controls/TButton.h"
#include "ui/controls/TEdit.h"
#include "ui/controls/TGroupBox.h"
#include "ui/controls/TPanel.h"
#include "ui/controls/TStaticText.h"

namespace ClassRegistry {

// Looks up the ClassInfo for a class name by walking one fixed list, built on the first call and
// shared by later ones. The parser in DescriptionReader.cpp turns a failed lookup into an error.
const std::vector<const ClassInfo*>& Classes() {
    // One class a line.
    // clang-format off
    static const std::vector<const ClassInfo*> classes{
        &TPanel::Class(),
        &TGroupBox::Class(),
        &TButton::Class(),
        &TBitBtn::Class(),
        &TStaticText::Class(),
        &TEdit::Class(),
    };
    // clang-format on
    return classes;
}

const ClassInfo* Find(const QString& className) {
    for (const ClassInfo* c : Classes()) {
        // Case counts here, unlike in the parser's check for duplicate component names.
        if (className == QLatin1String(c->name))
            return c;
    }
    return nullptr;
}

} // namespace ClassRegistry
