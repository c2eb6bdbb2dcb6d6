// Reads any text as a form description, twice, and checks what the reader
// promises whatever the text: a built form or a DescriptionError, and after
// an error a form with nothing of the description on it.
//
//  - once straight through ReadDescriptionText, into a form that binds no
//    fields, so that every well-formed tree gets built;
//  - once as TForm1 reads its own description: its class name, its twelve
//    fields and four handlers, then scaled to a screen of another density.
//
// Shared by the fuzz target and by the test that replays the seeds and every
// input that once broke the reader.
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

// A form with TForm1's fields and handlers; it reads from a file through the
// form's own path, which scales the form once it is read.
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

    void Read(const QString& path) {
        ReadDescription(
            path,
            {QStringLiteral("TForm1"),
             {Field("Panel1", Panel1), Field("GroupBox1", GroupBox1), Field("Button1", Button1),
              Field("BitBtn1", BitBtn1), Field("BitBtn2", BitBtn2), Field("BitBtn3", BitBtn3),
              Field("StaticText1", StaticText1), Field("StaticText2", StaticText2),
              Field("GroupBox2", GroupBox2), Field("Edit1", Edit1),
              Field("StaticText3", StaticText3), Field("StaticText8", StaticText8)},
             Handlers()});
    }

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
    Reading program;

    // The second reading checks all the first one checks and the fields besides,
    // so an error of the first is the second's too, word for word.
    QString Mismatch() const {
        if (!plain.built && (program.built || program.error != plain.error))
            return QStringLiteral("the plain reading failed with \"%1\", the program's gave \"%2\"")
                .arg(plain.error, program.built ? QStringLiteral("a form") : program.error);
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

// The file the program-like reading goes through, made once and rewritten for each text.
inline QTemporaryFile& ScratchFile() {
    static QTemporaryFile file(QDir::tempPath() + QStringLiteral("/wp-XXXXXX-") + Origin);
    if (!file.isOpen() && !file.open())
        qFatal("no temporary file for the description");
    return file;
}

inline Reading ReadAsProgram(const QByteArray& text, int pixelsPerInch) {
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
            form.Read(file.fileName());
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

// 120 pixels per inch: the density at which both the font and the bounds get scaled.
inline Outcome Read(const QByteArray& text) {
    return {ReadPlain(text), ReadAsProgram(text, 120)};
}

} // namespace DescriptionProbe
