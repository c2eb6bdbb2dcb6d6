/*
 * Turns the JSON values of a form description into changes on components, driven by one static
 * table per class. Each table entry pairs a property name with a parser that a helper built from a
 * setter or an event member. A caller gets the table from Find or ClassOf and the parser from
 * FindProperty. The parser checks the value and stores the result in an applier; running the
 * applier on a component makes the change. Appliers cast without checking, so one must be given a
 * component of the class whose table it came from, or of a derived class.
 */
#include "ui/ClassRegistry.h"

#include "ui/TBitBtn.h"
#include "ui/TButton.h"
#include "ui/TEdit.h"
#include "ui/TForm.h"
#include "ui/TGroupBox.h"
#include "ui/TPanel.h"
#include "ui/TStaticText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace {

// Ties an enumerator to its spelling in a description. The spelling is compared exactly, case
// included.
template <class E> struct EnumName {
    E value;
    const char* name;
};

QString Quoted(const QString& s) { return u'"' + s + u'"'; }

bool ParseInt(const QJsonValue& v, int& out, QString& error) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max()) {
        error = QStringLiteral("eine ganze Zahl erwartet");
        return false;
    }
    out = static_cast<int>(d);
    return true;
}

bool ParseColor(const QJsonValue& v, TColor& out, QString& error) {
    if (!v.isString()) {
        error = QStringLiteral("ein Farbname erwartet");
        return false;
    }
    const auto color = Graphics::ColorFromName(v.toString());
    if (!color) {
        error = QStringLiteral("unbekannte Farbe ") + Quoted(v.toString());
        return false;
    }
    out = *color;
    return true;
}

// Taking the array by reference lets the compiler deduce its length, so a table can grow without a
// count to maintain. On failure out keeps its old value.
template <class E, std::size_t N>
bool ParseEnum(const QJsonValue& v, const EnumName<E> (&names)[N], E& out, QString& error) {
    if (!v.isString()) {
        error = QStringLiteral("ein Name erwartet");
        return false;
    }
    for (const auto& n : names) {
        if (v.toString() == QLatin1String(n.name)) {
            out = n.value;
            return true;
        }
    }
    error = QStringLiteral("unbekannter Wert ") + Quoted(v.toString());
    return false;
}

// The whole numbers a property takes.
struct IntRange {
    // Both ends belong to the range: SixteenBit accepts -32768 and 32767 themselves.
    int min;
    int max;
};

constexpr IntRange AnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// Places, sizes and font heights are 16-bit values, as the classic desktop
// keeps them. The components add them (an edge is Left + Width) and square a
// font's cell height in int, which holds every result for values of this range.
constexpr IntRange SixteenBit{-32768, 32767};
// The form is scaled by the density and the text height it was made at, so
// each must be at least 1.
constexpr IntRange Positive{1, std::numeric_limits<int>::max()};

// The number is stored in out before the range is tested, so after a failure out may hold the
// refused value and must not be used. With SixteenBit, 40000 passes ParseInt and fails here
// because it exceeds 32767.
bool ParseIntIn(const QJsonValue& v, IntRange range, int& out, QString& error) {
    if (!ParseInt(v, out, error))
        return false;
    if (out >= range.min && out <= range.max)
        return true;
    // A range open to the top is described by its lower end: 0 for Positive reports "ab 1", while
    // 40000 for SixteenBit names both ends.
    if (range.max == std::numeric_limits<int>::max())
        error = QStringLiteral("eine ganze Zahl ab %1 erwartet").arg(range.min);
    else
        error = QStringLiteral("eine ganze Zahl von %1 bis %2 erwartet")
                    .arg(QString::number(range.min), QString::number(range.max));
    return false;
}

// The setter and range are copied into the parser, and the parsed number into the applier, so an
// applier can outlive the JSON it came from. For Left, the value 8 yields an applier that calls
// SetLeft(8).
template <class C> PropertyParser Int(void (C::*setter)(int), IntRange range = AnyInt) {
    return [setter, range](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        int value = 0;
        if (!ParseIntIn(v, range, value, error))
            return {};
        return [setter, value](TComponent& c) { (static_cast<C&>(c).*setter)(value); };
    };
}

// Accepts JSON true and false and refuses 0, 1 or "true". Without the type check toBool would
// quietly turn each of those into false.
template <class C> PropertyParser Bool(void (C::*setter)(bool)) {
    return [setter](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        if (!v.isBool()) {
            error = QStringLiteral("true oder false erwartet");
            return {};
        }
        return [setter, value = v.toBool()](TComponent& c) { (static_cast<C&>(c).*setter)(value); };
    };
}

// An empty text is a valid value. The applier owns its copy of the string, which keeps the
// reference passed to the setter valid during the call.
template <class C> PropertyParser String(void (C::*setter)(const QString&)) {
    return [setter](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        if (!v.isString()) {
            error = QStringLiteral("ein Text erwartet");
            return {};
        }
        return [setter, value = v.toString()](TComponent& c) {
            (static_cast<C&>(c).*setter)(value);
        };
    };
}

template <class C> PropertyParser Color(void (C::*setter)(TColor)) {
    return [setter](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        TColor value = 0;
        if (!ParseColor(v, value, error))
            return {};
        return [setter, value](TComponent& c) { (static_cast<C&>(c).*setter)(value); };
    };
}

template <class C, class E, std::size_t N>
PropertyParser Enum(void (C::*setter)(E), const EnumName<E> (&names)[N]) {
    // The names are captured by reference, so the array must outlive the parser. The tables in
    // this namespace qualify because they have static storage.
    return [setter, &names](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        E value{};
        if (!ParseEnum(v, names, value, error))
            return {};
        return [setter, value](TComponent& c) { (static_cast<C&>(c).*setter)(value); };
    };
}

constexpr EnumName<TFontCharset> Charsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

// ParseFont combines these values with a bitwise or, so they serve as bit masks.
constexpr EnumName<TFontStyle> FontStyles[] = {
    {fsBold, "fsBold"},
    {fsItalic, "fsItalic"},
    {fsUnderline, "fsUnderline"},
    {fsStrikeOut, "fsStrikeOut"},
};

constexpr EnumName<TBitBtnKind> BitBtnKinds[] = {
    {bkCustom, "bkCustom"},
    {bkClose, "bkClose"},
    {bkCancel, "bkCancel"},
    {bkRetry, "bkRetry"},
};

// A font is an object of its own: {"Name": ..., "Height": ..., "Color": ..., "Charset": ..., "Style": [...]}.
bool ParseFont(const QJsonValue& v, TFont& font, QString& error) {
    if (!v.isObject()) {
        error = QStringLiteral("ein Schriftobjekt erwartet");
        return false;
    }
    const QJsonObject o = v.toObject();
    // Keys that are absent leave their field as the caller set it, and an unknown key is an error.
    // The first bad key ends the reading with font partly filled, so the caller has to discard it
    // after a failure.
    for (auto it = o.begin(); it != o.end(); ++it) {
        const QString key = it.key();
        QString why;
        bool ok = true;
        if (key == u"Name") {
            ok = it->isString() && !it->toString().isEmpty();
            if (ok)
                font.Name = it->toString();
            else
                why = QStringLiteral("ein Schriftname erwartet");
        } else if (key == u"Height") {
            ok = ParseIntIn(*it, SixteenBit, font.Height, why);
        } else if (key == u"Color") {
            ok = ParseColor(*it, font.Color, why);
        } else if (key == u"Charset") {
            ok = ParseEnum(*it, Charsets, font.Charset, why);
        } else if (key == u"Style") {
            // Clearing first makes the list replace the style instead of adding to it; an empty
            // list leaves no style set.
            font.Style = 0;
            ok = it->isArray();
            if (!ok)
                why = QStringLiteral("eine Liste von Schriftstilen erwartet");
            // A value that is no array converts to an empty one, so the loop is skipped and ok
            // stays false. Inside the loop the assignment to ok carries a bad element's failure to
            // the check below. ["fsBold", "fsItalic"] ends with both styles set.
            for (const QJsonValue& s : it->toArray()) {
                TFontStyle style{};
                if (!(ok = ParseEnum(s, FontStyles, style, why)))
                    break;
                font.Style |= style;
            }
        } else {
            ok = false;
            why = QStringLiteral("unbekannte Eigenschaft");
        }
        if (!ok) {
            // The key goes in front so that the message tells which part of the font is wrong, as
            // in "Style: unbekannter Wert "bold"".
            error = key + QStringLiteral(": ") + why;
            return false;
        }
    }
    return true;
}

template <class C> PropertyParser Font(void (C::*setter)(const TFont&)) {
    return [setter](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        // Parsing starts from a fresh TFont, so parts the description omits get TFont's own
        // defaults, not those of the component's current font.
        TFont font;
        if (!ParseFont(v, font, error))
            return {};
        return [setter, font](TComponent& c) { (static_cast<C&>(c).*setter)(font); };
    };
}

// An event names one of the form's handlers, which must be of the event's type.
template <class C, class Event> PropertyParser EventBinding(Event C::*member) {
    // Event is deduced from the member and must be one of the types Handler can hold, or get_if
    // does not compile.
    return [member](const QJsonValue& v, const ParseContext& context, QString& error) -> Applier {
        if (!v.isString()) {
            error = QStringLiteral("der Name einer Ereignisbehandlung erwartet");
            return {};
        }
        const QString name = v.toString();
        // The first handler with the name decides. If its type does not fit, a later one of the
        // same name is not tried.
        for (const NamedHandler& h : context.handlers) {
            if (h.name != name)
                continue;
            // get_if returns null when the handler is of another type, which gets its own message,
            // distinct from that for an unknown name.
            const Event* handler = std::get_if<Event>(&h.handler);
            if (!handler) {
                error = QStringLiteral("die Ereignisbehandlung ") + Quoted(name) +
                        QStringLiteral(" passt nicht zu diesem Ereignis");
                return {};
            }
            // The handler is copied into the applier, so it does not depend on the list that
            // context merely refers to.
            return [member, event = *handler](TComponent& c) { static_cast<C&>(c).*member = event; };
        }
        error = QStringLiteral("keine Ereignisbehandlung namens ") + Quoted(name);
        return {};
    };
}

// A picture compiled into the program, by resource name: "wristwatch" is :/res/wristwatch.xpm.
PropertyParser IconProperty() {
    return [](const QJsonValue& v, const ParseContext&, QString& error) -> Applier {
        // The name becomes part of a resource path, so a name with slashes or dots, such as
        // "../x", is refused.
        static const QRegularExpression validName(QStringLiteral("^[A-Za-z0-9_]+$"));
        if (!v.isString() || !validName.match(v.toString()).hasMatch()) {
            error = QStringLiteral("ein Bildname erwartet");
            return {};
        }
        // The picture is loaded while parsing, so a missing one is reported before any applier
        // runs.
        const QImage image(QStringLiteral(":/res/") + v.toString() + QStringLiteral(".xpm"));
        if (image.isNull()) {
            error = QStringLiteral("kein Bild namens ") + Quoted(v.toString());
            return {};
        }
        // A QPixmap needs the application object, so this parser can succeed only after
        // QApplication exists.
        return [icon = QIcon(QPixmap::fromImage(image))](TComponent& c) {
            static_cast<TForm&>(c).SetIcon(icon);
        };
    };
}

template <class T> TComponent* Create(TComponent* owner) { return new T(owner); }

// Shared by every control; a class's own table lists only what it adds.
const ClassInfo ControlClass{
    "TControl", nullptr, {}, false,
    {
        {"Left", Int(&TControl::SetLeft, SixteenBit)},
        {"Top", Int(&TControl::SetTop, SixteenBit)},
        {"Width", Int(&TControl::SetWidth, SixteenBit)},
        {"Height", Int(&TControl::SetHeight, SixteenBit)},
        {"Font", Font(&TControl::SetFont)},
        {"ParentFont", Bool(&TControl::SetParentFont)},
        {"Color", Color(&TControl::SetColor)},
        {"Enabled", Bool(&TControl::SetEnabled)},
        {"Visible", Bool(&TControl::SetVisible)},
        {"TabOrder", Int(&TControl::SetTabOrder)},
        {"TabStop", Bool(&TControl::SetTabStop)},
    }};

// OnClick is not in this table or in ControlClass, so a description that gives it for a form finds
// no such property.
const ClassInfo FormClass{
    "TForm", &ControlClass, {}, true,
    {
        {"Caption", String(&TControl::SetCaption)},
        {"Icon", IconProperty()},
        {"PixelsPerInch", Int(&TForm::SetPixelsPerInch, Positive)},
        {"TextHeight", Int(&TForm::SetDesignTextHeight, Positive)},
        {"Scaled", Bool(&TForm::SetScaled)},
        {"KeyPreview", Bool(&TForm::SetKeyPreview)},
        {"AutoScroll", Bool(&TForm::SetAutoScroll)},
    }};

// Caption uses a setter of TControl but is listed class by class. Moving it to ControlClass would
// make TEdit accept it too, which now takes Text instead.
const ClassInfo PanelClass{
    "TPanel", &ControlClass, Create<TPanel>, true,
    {
        {"Caption", String(&TControl::SetCaption)},
        {"OnClick", EventBinding(&TControl::OnClick)},
    }};

const ClassInfo GroupBoxClass{
    "TGroupBox", &ControlClass, Create<TGroupBox>, true,
    {
        {"Caption", String(&TControl::SetCaption)},
        {"OnClick", EventBinding(&TControl::OnClick)},
    }};

const ClassInfo ButtonClass{
    "TButton", &ControlClass, Create<TButton>, false,
    {
        {"Caption", String(&TControl::SetCaption)},
        {"Cancel", Bool(&TButton::SetCancel)},
        {"Default", Bool(&TButton::SetDefault)},
        {"OnClick", EventBinding(&TControl::OnClick)},
    }};

// Kind comes first in this table, so a Caption of the description wins over the kind's.
const ClassInfo BitBtnClass{
    "TBitBtn", &ButtonClass, Create<TBitBtn>, false,
    {
        {"Kind", Enum(&TBitBtn::SetKind, BitBtnKinds)},
    }};

const ClassInfo StaticTextClass{
    "TStaticText", &ControlClass, Create<TStaticText>, false,
    {
        {"Caption", String(&TControl::SetCaption)},
        {"OnClick", EventBinding(&TControl::OnClick)},
    }};

const ClassInfo EditClass{
    "TEdit", &ControlClass, Create<TEdit>, false,
    {
        {"Text", String(&TControl::SetText)},
        {"MaxLength", Int(&TEdit::SetMaxLength)},
        {"OnClick", EventBinding(&TControl::OnClick)},
        {"OnChange", EventBinding(&TEdit::OnChange)},
        {"OnKeyPress", EventBinding(&TEdit::OnKeyPress)},
    }};

// The classes Find searches. TControl is absent because it serves purely as a base. A new class
// needs an entry here to be found by name, and a ClassOf line below to be found by type.
const ClassInfo* const Classes[] = {&FormClass,   &PanelClass,      &GroupBoxClass, &ButtonClass,
                                    &BitBtnClass, &StaticTextClass, &EditClass};

} // namespace

// The nearest table wins, so a class can override an entry of its base. For TBitBtn, Kind is found
// at once, Caption in ButtonClass and Left in ControlClass. The result points into the table and
// must not be deleted; null means that no class in the chain has the property.
const PropertyParser* ClassInfo::FindProperty(const QString& property) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const PropertyEntry& p : c->properties) {
            if (property == QLatin1String(p.name))
                return &p.parse;
        }
    }
    return nullptr;
}

// Compares addresses, which works because each class has a single ClassInfo; a copy would not
// match. A class inherits from itself here: TBitBtn from TButton is true, the reverse false.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == &other)
            return true;
    }
    return false;
}

namespace ClassRegistry {

const ClassInfo* Find(const QString& className) {
    for (const ClassInfo* c : Classes) {
        // FormClass is in the list but has no create function, so "TForm" yields null just as an
        // unknown name does.
        if (c->create && className == QLatin1String(c->name))
            return c;
    }
    return nullptr;
}

// The general template has no body, so asking for a class without a line here fails the build
// instead of giving a wrong table.
template <> const ClassInfo& ClassOf<TForm>() { return FormClass; }
template <> const ClassInfo& ClassOf<TPanel>() { return PanelClass; }
template <> const ClassInfo& ClassOf<TGroupBox>() { return GroupBoxClass; }
template <> const ClassInfo& ClassOf<TButton>() { return ButtonClass; }
template <> const ClassInfo& ClassOf<TBitBtn>() { return BitBtnClass; }
template <> const ClassInfo& ClassOf<TStaticText>() { return StaticTextClass; }
template <> const ClassInfo& ClassOf<TEdit>() { return EditClass; }

} // namespace ClassRegistry
