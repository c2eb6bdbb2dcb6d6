// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/description/DescriptionReader.h"

#include "ui/controls/TForm.h"
#include "ui/core/TControl.h"
#include "ui/description/ClassRegistry.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

// Builds a form from JSON text in two passes. Parser first walks the objects recursively into a
// tree of Nodes, turning property values into Appliers, and throws DescriptionError at the first
// thing wrong, while the form is still untouched. Build then walks that tree, creates the controls
// and runs their appliers. ReadDescription joins the two, fills the bound fields and ends the
// loading state. Messages pass through runtime_error as UTF-8, which Message() decodes again.
DescriptionError::DescriptionError(const QString& message)
    : std::runtime_error(message.toStdString()) {}

namespace {

// A letter or _ first, then letters, digits and _, all of them ASCII. Checked
// by hand: a regular expression would have PCRE2 compile it first, at every start.
bool IsIdentifier(const QString& name) {
    if (name.isEmpty())
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
        // A digit passes from the second character on: "a1" is accepted, "1a" fails at i = 0.
        if (!letter && !(i > 0 && c >= u'0' && c <= u'9'))
            return false;
    }
    return true;
}

// One control of the description, checked and ready to build.
struct Node {
    const ClassInfo* classInfo = nullptr;
    QString name;
    // Property values already parsed, waiting for their control. They run in this order once it
    // exists.
    std::vector<Applier> appliers;
    std::vector<Node> children;
};

// Makes one pass over one description. The names seen so far build up in names_, so a second
// description needs a new Parser.
class Parser {
public:
    Parser(const QString& origin, const FormBindings& bindings)
        : origin_(origin), bindings_(bindings), context_{bindings.handlers} {}

    Node ParseRoot(const QJsonObject& object) {
        // The placeholder "(form)" stands in error messages until the form's own name has been
        // read and checked.
        Node root = ParseNode(object, QStringLiteral("(form)"), true);
        // Needs the finished tree, since a field may name a control at any depth.
        CheckFields(root);
        return root;
    }

private:
    [[noreturn]] void Fail(const QString& where, const QString& what) const {
        throw DescriptionError(origin_ + QStringLiteral(": ") + where + QStringLiteral(": ") +
                               what);
    }

    // Checks one object and, through recursion, the controls inside it. The name comes first
    // because the later messages use it to say where the error is; until then the caller's where
    // does that.
    Node ParseNode(const QJsonObject& object, const QString& where, bool isRoot) {
        Node node;
        const QJsonValue nameValue = object.value(QStringLiteral("name"));
        if (!nameValue.isString() || !IsIdentifier(nameValue.toString()))
            Fail(where, QStringLiteral("name: ein Name aus Buchstaben, Ziffern und _ erwartet"));
        node.name = nameValue.toString();
        // Names are unique across the whole form, not just among siblings, and case is ignored:
        // "Edit1" in one panel clashes with "edit1" in another.
        for (const QString& seen : names_) {
            if (seen.compare(node.name, Qt::CaseInsensitive) == 0)
                Fail(node.name, QStringLiteral("name: eine zweite Komponente dieses Namens"));
        }
        names_.push_back(node.name);

        const QJsonValue classValue = object.value(QStringLiteral("class"));
        if (!classValue.isString())
            Fail(node.name, QStringLiteral("class: ein Klassenname erwartet"));
        const QString className = classValue.toString();
        if (isRoot) {
            if (className != bindings_.className)
                Fail(node.name, QStringLiteral("class: das Formular ist ein ") +
                                    bindings_.className + QStringLiteral(", kein ") + className);
            // The form's own class is matched by name alone; its properties are looked up in
            // TForm's tables, as the registry holds no form classes.
            node.classInfo = &TForm::Class();
        } else {
            node.classInfo = ClassRegistry::Find(className);
            if (!node.classInfo)
                Fail(node.name, QStringLiteral("class: unbekannte Klasse \"") + className + u'"');
        }

        // Catches misspelt properties. The loop below asks the object just for names the tables
        // know, so an unknown key would otherwise pass unnoticed.
        for (auto it = object.begin(); it != object.end(); ++it) {
            const QString key = it.key();
            if (key == u"name" || key == u"class" || key == u"controls")
                continue;
            if (!node.classInfo->FindProperty(key))
                Fail(node.name, key + QStringLiteral(": ") + className +
                                    QStringLiteral(" hat keine solche Eigenschaft"));
        }
        // Applied in the order of the class tables, the class's own first, so
        // that properties that set others (a button's Kind) come before them.
        for (const ClassInfo* c = node.classInfo; c; c = c->base) {
            for (const PropertyEntry& entry : c->properties) {
                const QString key = QLatin1String(entry.name);
                if (!object.contains(key))
                    continue;
                // The property parser knows what is wrong with the value but not where it stands;
                // the control and property names are added here.
                try {
                    node.appliers.push_back(entry.parse(object.value(key), context_));
                } catch (const BadValue& bad) {
                    Fail(node.name, key + QStringLiteral(": ") + bad.Why());
                }
            }
        }

        const QJsonValue controls = object.value(QStringLiteral("controls"));
        if (controls.isUndefined())
            return node;
        // Asked before the type is looked at, so even an empty list is refused on a class that
        // takes no controls.
        if (!node.classInfo->acceptsControls)
            Fail(node.name, QStringLiteral("controls: ") + className +
                                QStringLiteral(" kann keine Steuerelemente enthalten"));
        if (!controls.isArray())
            Fail(node.name, QStringLiteral("controls: eine Liste von Steuerelementen erwartet"));
        int index = 0;
        for (const QJsonValue& child : controls.toArray()) {
            // The position counts from 0 and locates a child that has no valid name yet: the
            // second child of Panel1 is "Panel1.controls[1]".
            const QString childWhere =
                node.name + QStringLiteral(".controls[") + QString::number(index++) + u']';
            if (!child.isObject())
                Fail(childWhere, QStringLiteral("ein Steuerelement als Objekt erwartet"));
            node.children.push_back(ParseNode(child.toObject(), childWhere, false));
        }
        return node;
    }

    // Depth first, and with exact case: a field named "Edit1" does not find a control named
    // "edit1". The pointer leads into the given tree and lives as long as it does.
    static const Node* FindNode(const Node& node, const QString& name) {
        if (node.name == name)
            return &node;
        for (const Node& child : node.children) {
            if (const Node* found = FindNode(child, name))
                return found;
        }
        return nullptr;
    }

    void CheckFields(const Node& root) const {
        for (const FieldBinding& field : bindings_.fields) {
            const Node* node = FindNode(root, field.name);
            // The root is the form itself, not a control on it, so a field that bears the form's
            // name counts as unmatched.
            if (!node || node == &root)
                Fail(field.name,
                     QStringLiteral(
                         "das Feld des Formulars hat kein Steuerelement in der Beschreibung"));
            // A derived class will do. This check is what makes the unchecked static_cast in
            // Field's store valid.
            if (!node->classInfo->InheritsFrom(*field.classInfo))
                Fail(field.name, QStringLiteral("class: das Feld des Formulars braucht ein ") +
                                     QLatin1String(field.classInfo->name) +
                                     QStringLiteral(", die Beschreibung hat ein ") +
                                     QLatin1String(node->classInfo->name));
        }
    }

    QString origin_;
    // Held by reference: the caller's bindings must outlive the parser.
    const FormBindings& bindings_;
    ParseContext context_;
    std::vector<QString> names_;
};

// What is wrong with a text that is no JSON, in the program's own language.
QString SyntaxError(QJsonParseError::ParseError error) {
    switch (error) {
    case QJsonParseError::UnterminatedObject:
        return QStringLiteral("ein Objekt ist nicht abgeschlossen");
    case QJsonParseError::MissingNameSeparator:
        return QStringLiteral("ein Doppelpunkt fehlt");
    case QJsonParseError::UnterminatedArray:
        return QStringLiteral("eine Liste ist nicht abgeschlossen");
    case QJsonParseError::MissingValueSeparator:
        return QStringLiteral("ein Komma fehlt");
    case QJsonParseError::IllegalValue:
        return QStringLiteral("ein ungültiger Wert");
    case QJsonParseError::TerminationByNumber:
        return QStringLiteral("der Text endet mitten in einer Zahl");
    case QJsonParseError::IllegalNumber:
        return QStringLiteral("eine ungültige Zahl");
    case QJsonParseError::IllegalEscapeSequence:
        return QStringLiteral("eine ungültige Escape-Folge");
    case QJsonParseError::IllegalUTF8String:
        return QStringLiteral("ungültiges UTF-8");
    case QJsonParseError::UnterminatedString:
        return QStringLiteral("ein Text ist nicht abgeschlossen");
    case QJsonParseError::MissingObject:
        return QStringLiteral("ein Objekt wird erwartet");
    case QJsonParseError::DeepNesting:
        return QStringLiteral("zu tief verschachtelt");
    case QJsonParseError::DocumentTooLarge:
        return QStringLiteral("die Beschreibung ist zu groß");
    case QJsonParseError::GarbageAtEnd:
        return QStringLiteral("Zeichen nach dem Ende der Beschreibung");
    default:
        return QStringLiteral("kein gültiges JSON");
    }
}

// Creates a control before its children, so created lists parents ahead of what they contain.
void Build(const Node& node, TForm& form, TControl* parent, std::vector<TComponent*>& created) {
    TComponent* component = node.classInfo->create(&form);
    // Set before the name, parent and properties, so that the control is already in its loading
    // state when they arrive.
    component->SetLoading(true);
    created.push_back(component);
    // Unchecked: each class in ClassRegistry's list must derive from TControl.
    auto* control = static_cast<TControl*>(component);
    control->SetName(node.name);
    // The parent is in place before the properties are applied, and the children follow after
    // them.
    control->SetParent(parent);
    for (const Applier& apply : node.appliers)
        apply(*control);
    for (const Node& child : node.children)
        Build(child, form, control, created);
}

} // namespace

void ReadDescription(TForm& form, const QByteArray& text, const QString& origin,
                     const FormBindings& bindings) {
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QByteArray before = text.left(parseError.offset);
        const int line = static_cast<int>(before.count('\n')) + 1;
        const int column = static_cast<int>(parseError.offset - (before.lastIndexOf('\n') + 1)) + 1;
        throw DescriptionError(origin + QStringLiteral(": Zeile ") + QString::number(line) +
                               QStringLiteral(", Spalte ") + QString::number(column) +
                               QStringLiteral(": ") + SyntaxError(parseError.error));
    }
    // An array at the top is valid JSON too, so parsing without an error is not enough.
    if (!document.isObject())
        throw DescriptionError(origin + QStringLiteral(": das Formular als ein Objekt erwartet"));

    const Node root = Parser(origin, bindings).ParseRoot(document.object());

    // Everything is checked: from here on nothing can fail.
    form.SetLoading(true);
    form.SetName(root.name);
    for (const Applier& apply : root.appliers)
        apply(form);
    std::vector<TComponent*> created;
    for (const Node& child : root.children)
        Build(child, form, &form, created);
    // Runs after Build, when the controls have their names. CheckFields has made sure that each
    // field has a match of a fitting class.
    for (const FieldBinding& field : bindings.fields)
        field.store(form.FindComponent(field.name));
    // The form last: it scales and names its controls once they are all loaded.
    for (TComponent* component : created)
        component->SetLoading(false);
    form.SetLoading(false);
    for (TComponent* component : created)
        component->Loaded();
    form.Loaded();
}

void ReadDescription(TForm& form, const QString& resourcePath, const FormBindings& bindings) {
    // Errors show the bare file name: ":/forms/Main.json" becomes "Main.json".
    const QString origin = QFileInfo(resourcePath).fileName();
    QFile file(resourcePath);
    if (!file.open(QIODevice::ReadOnly))
        throw DescriptionError(origin +
                               QStringLiteral(": die Beschreibung kann nicht gelesen werden"));
    ReadDescription(form, file.readAll(), origin, bindings);
}
