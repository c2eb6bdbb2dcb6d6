// SPDX-License-Identifier: GPL-3.0-or-later
// Reads any text as a form description and checks what the reader promises
// whatever the text: a built form or a DescriptionError, and after an error a
// form with nothing of the description on it. Two readings, and a third:
//
//  - plain: into a bare form with the program's class name and handlers but
//    no fields, so that every well-formed tree gets built;
//  - program: as the program's own TForm1 reads its description, with its
//    fields and handlers;
//  - scaled: the program's reading on a screen of 120 pixels per inch, where
//    the form's font and the bounds get scaled once the form is read.
//
// The fuzz target makes the first two; the test that replays the seeds and
// every input that once broke the reader or the scaling makes all three.
#pragma once

#include "ui/controls/TForm.h"
#include "ui/core/Services.h"
#include "ui/description/DescriptionReader.h"
#include "window/Unit1.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace DescriptionProbe {

inline const QString Origin = QStringLiteral("probe.json");

// The program's window, reading a text of the probe's instead of its own description.
class ProgramForm : public TForm1 {
public:
    explicit ProgramForm(TComponent* owner = nullptr) : TForm1(owner, Unread{}) {}

    void ReadText(const QByteArray& text, const QString& origin = Origin) { Read(text, origin); }

    // The bindings as the program's form makes them, without its fields.
    FormBindings WithoutFields() {
        FormBindings bindings = Bindings();
        bindings.fields.clear();
        return bindings;
    }

    // The fields each hold the control of their name, or, after an error, all are empty.
    QString FieldsProblem(bool read) {
        for (const FieldBinding& field : Bindings().fields) {
            const TComponent* held = field.held();
            if (!read && held)
                return QStringLiteral("field %1 set by a description that failed").arg(field.name);
            if (read && (!held || held != FindComponent(field.name)))
                return QStringLiteral("field %1 does not hold its control").arg(field.name);
        }
        return {};
    }
};

class PlainForm : public TForm {
public:
    PlainForm() : TForm(nullptr) {}
};

// How one reading ended: a form, or the error's message.
struct Reading {
    bool built = false;
    QString error;
    // Empty unless the reader broke one of its promises.
    QString problem;
};

struct Outcome {
    Reading plain;
    Reading program;
    // Only when asked for: see the head of this file.
    std::optional<Reading> scaled;

    // The program's reading checks all the plain one checks and the fields
    // besides, so an error of the plain one is its error too, word for word;
    // the scaled reading checks nothing more than the program's.
    QString Mismatch() const {
        const auto said = [](const Reading& r) {
            return r.built ? QStringLiteral("a form") : r.error;
        };
        if (!plain.built && (program.built || program.error != plain.error))
            return QStringLiteral("the plain reading gave \"%1\", the program's reading \"%2\"")
                .arg(said(plain), said(program));
        if (scaled && (scaled->built != program.built || scaled->error != program.error))
            return QStringLiteral("the program's reading gave \"%1\", the scaled one \"%2\"")
                .arg(said(program), said(*scaled));
        return {};
    }
};

// What a failed reading must leave: the form as it was before.
inline QString LeftoversAfterError(const TForm& form, const QString& message) {
    if (!form.Components().empty() || !form.Controls().empty())
        return QStringLiteral("controls left on the form after an error");
    if (!form.Name().isEmpty())
        return QStringLiteral("the form was named by a description that failed");
    if (!message.startsWith(Origin + QStringLiteral(": ")))
        return QStringLiteral("the error does not name the description: ") + message;
    return {};
}

inline Reading ReadPlain(const QByteArray& text) {
    Reading r;
    // Only for its bindings: it reads nothing.
    ProgramForm program;
    PlainForm form;
    try {
        ReadDescription(form, text, Origin, program.WithoutFields());
        r.built = true;
        if (form.Name().isEmpty())
            r.problem = QStringLiteral("a form read without a name");
    } catch (const DescriptionError& e) {
        r.error = e.Message();
        r.problem = LeftoversAfterError(form, r.error);
    }
    return r;
}

inline Reading ReadProgram(const QByteArray& text, TComponent* owner = nullptr) {
    Reading r;
    ProgramForm form(owner);
    try {
        form.ReadText(text);
        r.built = true;
        r.problem = form.FieldsProblem(true);
    } catch (const DescriptionError& e) {
        r.error = e.Message();
        r.problem = LeftoversAfterError(form, r.error);
        if (r.problem.isEmpty())
            r.problem = form.FieldsProblem(false);
    }
    return r;
}

inline Reading ReadScaled(const QByteArray& text, int pixelsPerInch) {
    FormServices services;
    services.PixelsPerInch = pixelsPerInch;
    ServicesRoot screen(std::move(services));
    return ReadProgram(text, &screen);
}

enum class Scaling { Without, With };

// At 120 pixels per inch both the form's font and the bounds get scaled.
inline Outcome Read(const QByteArray& text, Scaling scaling) {
    Outcome outcome{ReadPlain(text), ReadProgram(text), std::nullopt};
    if (scaling == Scaling::With)
        outcome.scaled = ReadScaled(text, 120);
    return outcome;
}

} // namespace DescriptionProbe
