// SPDX-License-Identifier: GPL-3.0-or-later
// Reads a form's description (JSON, compiled in as a resource) into the form:
// the controls, their properties and the bindings of their events to the
// form's handlers, and the form's fields set to the controls they name.
//
// The whole description is checked before anything is created, so a broken
// one leaves the form as it was. Errors name the description, the control
// and the property.
#pragma once

#include "ui/core/Properties.h"
#include "ui/description/ClassRegistry.h"

#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

class TForm;

class DescriptionError : public std::runtime_error {
public:
    explicit DescriptionError(const QString& message);
    QString Message() const { return QString::fromUtf8(what()); }
};

// A field of the form that must receive the control of this name and class.
struct FieldBinding {
    QString name;
    const ClassInfo* classInfo;
    std::function<void(TComponent*)> store;
    // What the field holds now.
    std::function<const TComponent*()> held;
};

template <class T> FieldBinding Field(const char* name, T*& field) {
    return {QString::fromLatin1(name), &T::Class(),
            [&field](TComponent* c) { field = static_cast<T*>(c); },
            [&field]() -> const TComponent* { return field; }};
}

struct FormBindings {
    // The form's own class, as the description's top object names it.
    QString className;
    std::vector<FieldBinding> fields;
    std::vector<NamedHandler> handlers;
};

// Parses and checks the description's text, then builds it into the form;
// origin names the description in errors. Throws DescriptionError.
void ReadDescription(TForm& form, const QByteArray& text, const QString& origin,
                     const FormBindings& bindings);
// The same from a resource compiled into the program, named by its file name.
void ReadDescription(TForm& form, const QString& resourcePath, const FormBindings& bindings);
