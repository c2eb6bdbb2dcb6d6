// SPDX-License-Identifier: GPL-3.0-or-later
// The building blocks of the property tables that a description is read
// through: each component class lists, in its own file, the properties it
// adds, one line each (a name and a parser), and how it is created.
//
// A parser checks a value of the description and turns it into an applier,
// or throws BadValue saying why not; nothing is created until every value of
// a description has parsed.
#pragma once

#include "ui/core/Events.h"
#include "ui/core/Graphics.h"

#include <QIcon>
#include <QJsonValue>
#include <QString>

#include <functional>
#include <limits>
#include <stdexcept>
#include <variant>
#include <vector>

class TComponent;
struct TFont;

// A handler a form offers to its description, by name.
using Handler = std::variant<TNotifyEvent, TKeyPressEvent>;
struct NamedHandler {
    QString name;
    Handler handler;
};

// What a parser may look things up in: the handlers of the form being read.
struct ParseContext {
    const std::vector<NamedHandler>& handlers;
};

// A value the property cannot take; the text says why, in German, for the
// user who reads it in the error box.
class BadValue : public std::runtime_error {
public:
    explicit BadValue(const QString& why);
    QString Why() const { return QString::fromUtf8(what()); }
};

using Applier = std::function<void(TComponent&)>;
using PropertyParser = std::function<Applier(const QJsonValue& value, const ParseContext& context)>;

struct PropertyEntry {
    const char* name;
    PropertyParser parse;
};

struct ClassInfo {
    const char* name;
    const ClassInfo* base;
    // Empty for classes a description cannot create (the form itself).
    std::function<TComponent*(TComponent* owner)> create;
    bool acceptsControls;
    std::vector<PropertyEntry> properties;

    // Looks in this class, then in its bases.
    const PropertyParser* FindProperty(const QString& property) const;
    bool InheritsFrom(const ClassInfo& other) const;
};

namespace Properties {

template <class E> struct EnumName {
    E value;
    const char* name;
};

// The whole numbers a property takes.
struct IntRange {
    int min;
    int max;
};
inline constexpr IntRange AnyInt{std::numeric_limits<int>::min(), std::numeric_limits<int>::max()};
// Places, sizes and font heights are 16-bit values, as the classic desktop
// keeps them. The components add them (an edge is Left + Width) and square a
// font's cell height in int, which holds every result for values of this range.
inline constexpr IntRange SixteenBit{-32768, 32767};
// The form is scaled by the density and the text height it was made at, so
// each must be at least 1.
inline constexpr IntRange Positive{1, std::numeric_limits<int>::max()};

// The values themselves; each throws BadValue.
int ParseInt(const QJsonValue& v, IntRange range = AnyInt);
bool ParseBool(const QJsonValue& v);
QString ParseString(const QJsonValue& v);
TColor ParseColor(const QJsonValue& v);
TFont ParseFont(const QJsonValue& v);
// A picture compiled into the program, by resource name: "close" is :/res/close.xpm.
QIcon ParsePicture(const QJsonValue& v);
QString Quoted(const QString& s);

template <class E, std::size_t N> E ParseEnum(const QJsonValue& v, const EnumName<E> (&names)[N]) {
    if (!v.isString())
        throw BadValue(QStringLiteral("ein Name erwartet"));
    for (const auto& n : names) {
        if (v.toString() == QLatin1String(n.name))
            return n.value;
    }
    throw BadValue(QStringLiteral("unbekannter Wert ") + Quoted(v.toString()));
}

// A property whose value is parsed by parse and handed to setter.
template <class C, class T, class Parse> PropertyParser Setter(void (C::*setter)(T), Parse parse) {
    return [setter, parse](const QJsonValue& v, const ParseContext&) -> Applier {
        return [setter, value = parse(v)](TComponent& c) { (static_cast<C&>(c).*setter)(value); };
    };
}

template <class C> PropertyParser Int(void (C::*setter)(int), IntRange range = AnyInt) {
    return Setter(setter, [range](const QJsonValue& v) { return ParseInt(v, range); });
}
template <class C> PropertyParser Bool(void (C::*setter)(bool)) {
    return Setter(setter, ParseBool);
}
template <class C> PropertyParser String(void (C::*setter)(const QString&)) {
    return Setter(setter, ParseString);
}
template <class C> PropertyParser Color(void (C::*setter)(TColor)) {
    return Setter(setter, ParseColor);
}
template <class C> PropertyParser Font(void (C::*setter)(const TFont&)) {
    return Setter(setter, ParseFont);
}
template <class C> PropertyParser Picture(void (C::*setter)(const QIcon&)) {
    return Setter(setter, ParsePicture);
}
template <class C, class E, std::size_t N>
PropertyParser Enum(void (C::*setter)(E), const EnumName<E> (&names)[N]) {
    return Setter(setter, [&names](const QJsonValue& v) { return ParseEnum(v, names); });
}

// Finds the form's handler of that name, which must be of the event's type.
template <class Event> Event FindHandler(const QJsonValue& v, const ParseContext& context) {
    if (!v.isString())
        throw BadValue(QStringLiteral("der Name einer Ereignisbehandlung erwartet"));
    const QString name = v.toString();
    for (const NamedHandler& h : context.handlers) {
        if (h.name != name)
            continue;
        if (const Event* handler = std::get_if<Event>(&h.handler))
            return *handler;
        throw BadValue(QStringLiteral("die Ereignisbehandlung ") + Quoted(name) +
                       QStringLiteral(" passt nicht zu diesem Ereignis"));
    }
    throw BadValue(QStringLiteral("keine Ereignisbehandlung namens ") + Quoted(name));
}

// An event names one of the form's handlers.
template <class C, class Event> PropertyParser EventBinding(Event C::*member) {
    return [member](const QJsonValue& v, const ParseContext& context) -> Applier {
        return [member, event = FindHandler<Event>(v, context)](TComponent& c) {
            static_cast<C&>(c).*member = event;
        };
    };
}

template <class T> TComponent* Create(TComponent* owner) {
    return new T(owner);
}

} // namespace Properties
