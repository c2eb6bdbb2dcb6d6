// SPDX-License-Identifier: GPL-3.0-or-later
// The component classes a description may name, as one list: adding a class
// to the layer is one line here.
#pragma once

#include "ui/core/Properties.h"

#include <QString>

#include <vector>

namespace ClassRegistry {

// Every class a description may create; the form itself is none of them.
const std::vector<const ClassInfo*>& Classes();

// The class of that name that a description may create, or nullptr.
const ClassInfo* Find(const QString& className);

} // namespace ClassRegistry
