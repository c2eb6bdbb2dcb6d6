// Reads any text as a form description and checks what the reader promises
// whatever the text: a built form or a DescriptionError, and after an error a
// form with nothing of the description on it. Three readings:
//
//  - plain: straight through ReadDescriptionText, into a form that binds no
//    fields, so that every well-formed tree gets built;
//  - fields: the same as TForm1 reads it, with its class name, its twelve
//    fields and four handlers;
//  - scaled: the form's own path, from a file, with the fields, then scaled
//    to a screen of 120 pixels per inch as the program scales its window.
//
// The fuzz target makes the first two. The scaled one, which goes through a
// file, runs in the test that replays the seeds and every input that once
// broke the reader or the scaling.
#pragma once

#include "ui/DescriptionReader.h"
#include "ui/TBitBtn.h"
#include "ui/TButton.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TPanel.h"
#include "ui/TScreen.h"
#include "ui/TStaticText.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QTemporaryFile>

#include <memory>
#include <optional>

namespace DescriptionProbe {

inline const QString Origin = QStringLiteral("probe.json");

inline std::vector<NamedHandler> Handlers() {
    const TNotifyEvent click = [](TObject*) {};
    const TKeyPressEvent key = [](TObject*, Character&) {};
    return {{QStringLiteral("BitBtn2Click"), click},
            {QStringLiteral("BitBtn3Click"), click},
            {QStringLiteral("Button1Click"), click},
            {QStringLiteral("Edit1KeyPress"), key}};
}

// A form with TForm1's fields and handlers; it reads text as TForm1 would, or
// a file through the form's own path, which scales the form once it is read.
class ProgramForm : public TForm {
public:
    TPanel* Panel1 = nullptr;
    TGroupBox* GroupBox1 = nullptr;
    TButton* Button1 = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    TBitBtn* BitBtn2 = nullptr;
    TBitBtn* BitBtn3 = nullptr;
    TStaticText* StaticText1 = nullptr;
    TStaticText* StaticText2 = nullptr;
    TGroupBox* GroupBox2 = nullptr;
    TEdit* Edit1 = nullptr;
    TStaticText* StaticText3 = nullptr;
    TStaticText* StaticText8 = nullptr;

    ProgramForm() : TForm(nullptr) {}

    FormBindings Bindings() {
        return {QStringLiteral("TForm1"),
                {Field("Panel1", Panel1), Field("GroupBox1", GroupBox1), Field("Button1", Button1),
                 Field("BitBtn1", BitBtn1), Field("BitBtn2", BitBtn2), Field("BitBtn3", BitBtn3),
                 Field("StaticText1", StaticText1), Field("StaticText2", StaticText2),
                 Field("GroupBox2", GroupBox2), Field("Edit1", Edit1),
                 Field("StaticText3", StaticText3), Field("StaticText8", StaticText8)},
                Handlers()};
    }

    void ReadText(const QByteArray& text) { ReadDescriptionText(*this, text, Origin, Bindings()); }
    void ReadScaled(const QString& path) { ReadDescription(path, Bindings()); }

    // The fields each hold the control of their name, or all are empty.
    QString FieldsProblem(bool read) const {
        const std::pair<const char*, const TComponent*> fields[] = {
            {"Panel1", Panel1},           {"GroupBox1", GroupBox1},
            {"Button1", Button1},         {"BitBtn1", BitBtn1},
            {"BitBtn2", BitBtn2},         {"BitBtn3", BitBtn3},
            {"StaticText1", StaticText1}, {"StaticText2", StaticText2},
            {"GroupBox2", GroupBox2},     {"Edit1", Edit1},
            {"StaticText3", StaticText3}, {"StaticText8", StaticText8}};
        for (const auto& [name, component] : fields) {
            if (!read && component)
                return QStringLiteral("field %1 set by a description that failed")
                    .arg(QLatin1String(name));
            if (read && (!component || component->Name() != QLatin1String(name)))
                return QStringLiteral("field %1 does not hold its control")
                    .arg(QLatin1String(name));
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
    Reading fields;
    // Only when asked for: see the head of this file.
    std::optional<Reading> scaled;

    // The fields reading checks all the plain one checks and the fields
    // besides, so an error of the plain one is its error too, word for word;
    // the scaled reading checks nothing more than the fields reading.
    QString Mismatch() const {
        const auto said = [](const Reading& r) {
            return r.built ? QStringLiteral("a form") : r.error;
        };
        if (!plain.built && (fields.built || fields.error != plain.error))
            return QStringLiteral("the plain reading gave \"%1\", the fields reading \"%2\"")
                .arg(said(plain), said(fields));
        if (scaled && (scaled->built != fields.built || scaled->error != fields.error))
            return QStringLiteral("the fields reading gave \"%1\", the scaled one \"%2\"")
                .arg(said(fields), said(*scaled));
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
    PlainForm form;
    try {
        ReadDescriptionText(form, text, Origin, {QStringLiteral("TForm1"), {}, Handlers()});
        r.built = true;
        if (form.Name().isEmpty())
            r.problem = QStringLiteral("a form read without a name");
    } catch (const DescriptionError& e) {
        r.error = e.Message();
        r.problem = LeftoversAfterError(form, r.error);
    }
    return r;
}

// The file the scaled reading goes through, made once and rewritten for each text.
inline QTemporaryFile& ScratchFile() {
    static QTemporaryFile file(QDir::tempPath() + QStringLiteral("/wp-XXXXXX-") + Origin);
    if (!file.isOpen() && !file.open())
        qFatal("no temporary file for the description");
    return file;
}

inline Reading ReadFields(const QByteArray& text) {
    Reading r;
    ProgramForm form;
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
    QTemporaryFile& file = ScratchFile();
    file.resize(0);
    file.seek(0);
    if (file.write(text) != text.size() || !file.flush())
        qFatal("the temporary description cannot be written");

    Reading r;
    TScreen::SetPixelsPerInch(pixelsPerInch);
    {
        ProgramForm form;
        try {
            form.ReadScaled(file.fileName());
            r.built = true;
            r.problem = form.FieldsProblem(true);
        } catch (const DescriptionError& e) {
            r.error = e.Message();
            // The reader names the file by its file name alone.
            const QString name = QFileInfo(file.fileName()).fileName();
            if (r.error.startsWith(name))
                r.error.replace(0, name.size(), Origin);
            r.problem = LeftoversAfterError(form, r.error);
            if (r.problem.isEmpty())
                r.problem = form.FieldsProblem(false);
        }
    }
    TScreen::ResetPixelsPerInch();
    return r;
}

enum class Scaling { Without, With };

// At 120 pixels per inch both the form's font and the bounds get scaled.
inline Outcome Read(const QByteArray& text, Scaling scaling) {
    Outcome outcome{ReadPlain(text), ReadFields(text), std::nullopt};
    if (scaling == Scaling::With)
        outcome.scaled = ReadScaled(text, 120);
    return outcome;
}

} // namespace DescriptionProbe
