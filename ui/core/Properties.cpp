// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/Properties.h"

#include "ui/core/TFont.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

// Checks JSON values and turns them into typed ones, throwing BadValue with a German reason when a
// value does not fit. ClassInfo finds the parser for a property name by walking from a class to
// its bases; the functions in Properties are such conversions, from plain numbers up to a whole
// font. ParseFont drives the simpler parsers through a table of its own and puts the field's name
// before the reason of a BadValue. The parsers return their result instead of writing it to a
// target, so a failed one leaves nothing half set.
BadValue::BadValue(const QString& why) : std::runtime_error(why.toStdString()) {}

// The search starts at the class itself, so an entry there hides one of the same name in a base.
// The match is exact, case included, and the result points into the class's table.
const PropertyParser* ClassInfo::FindProperty(const QString& property) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        for (const PropertyEntry& p : c->properties) {
            if (property == QLatin1String(p.name))
                return &p.parse;
        }
    }
    return nullptr;
}

// A class counts as inheriting from itself. Classes are compared by address, so this relies on one
// ClassInfo object per class.
bool ClassInfo::InheritsFrom(const ClassInfo& other) const {
    for (const ClassInfo* c = this; c; c = c->base) {
        if (c == &other)
            return true;
    }
    return false;
}

namespace Properties {

QString Quoted(const QString& s) {
    return u'"' + s + u'"';
}

int ParseInt(const QJsonValue& v, IntRange range) {
    const double d = v.toDouble();
    if (!v.isDouble() || d != std::floor(d) || d < std::numeric_limits<int>::min() ||
        d > std::numeric_limits<int>::max())
        throw BadValue(QStringLiteral("eine ganze Zahl erwartet"));
    const int value = static_cast<int>(d);
    if (value >= range.min && value <= range.max)
        return value;
    // A maximum equal to the largest int means no real upper bound, so the message names the
    // minimum alone: with a minimum of 0, -1 is answered with "ab 0".
    if (range.max == std::numeric_limits<int>::max())
        throw BadValue(QStringLiteral("eine ganze Zahl ab %1 erwartet").arg(range.min));
    throw BadValue(QStringLiteral("eine ganze Zahl von %1 bis %2 erwartet")
                       .arg(QString::number(range.min), QString::number(range.max)));
}

bool ParseBool(const QJsonValue& v) {
    if (!v.isBool())
        throw BadValue(QStringLiteral("true oder false erwartet"));
    return v.toBool();
}

QString ParseString(const QJsonValue& v) {
    if (!v.isString())
        throw BadValue(QStringLiteral("ein Text erwartet"));
    return v.toString();
}

TColor ParseColor(const QJsonValue& v) {
    if (!v.isString())
        throw BadValue(QStringLiteral("ein Farbname erwartet"));
    const auto color = Graphics::ColorFromName(v.toString());
    if (!color)
        throw BadValue(QStringLiteral("unbekannte Farbe ") + Quoted(v.toString()));
    return *color;
}

namespace {

// ASCII letters, digits and _ only, at least one: a resource's own name.
bool IsPictureName(const QString& name) {
    // The empty test is needed because all_of is true for an empty name. With no slash or dot
    // allowed, the name stays a single file name directly under :/res/.
    return !name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar q) {
        const char16_t c = q.unicode();
        return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') ||
               c == u'_';
    });
}

} // namespace

QIcon ParsePicture(const QJsonValue& v) {
    if (!v.isString() || !IsPictureName(v.toString()))
        throw BadValue(QStringLiteral("ein Bildname erwartet"));
    const QImage image =
        Graphics::ReadPicture(QStringLiteral(":/res/") + v.toString() + QStringLiteral(".xpm"));
    // Null covers both a missing resource and one that is not readable as XPM; the message is the
    // same.
    if (image.isNull())
        throw BadValue(QStringLiteral("kein Bild namens ") + Quoted(v.toString()));
    // A QPixmap needs the running GUI application, so this must not be called before that exists.
    return QIcon(QPixmap::fromImage(image));
}

namespace {

constexpr EnumName<TFontCharset> Charsets[] = {
    {ANSI_CHARSET, "ANSI_CHARSET"},
    {DEFAULT_CHARSET, "DEFAULT_CHARSET"},
    {SYMBOL_CHARSET, "SYMBOL_CHARSET"},
    {OEM_CHARSET, "OEM_CHARSET"},
};

constexpr EnumName<TFontStyle> FontStyles[] = {
    {fsBold, "fsBold"},
    {fsItalic, "fsItalic"},
    {fsUnderline, "fsUnderline"},
    {fsStrikeOut, "fsStrikeOut"},
};

QString ParseFontName(const QJsonValue& v) {
    if (!v.isString() || v.toString().isEmpty())
        throw BadValue(QStringLiteral("ein Schriftname erwartet"));
    return v.toString();
}

TFontStyles ParseFontStyles(const QJsonValue& v) {
    if (!v.isArray())
        throw BadValue(QStringLiteral("eine Liste von Schriftstilen erwartet"));
    // An empty list is valid and means no style; a style named twice sets the same bits again and
    // changes nothing.
    TFontStyles styles = 0;
    for (const QJsonValue& s : v.toArray())
        styles |= ParseEnum(s, FontStyles);
    return styles;
}

struct FontField {
    const char* name;
    std::function<void(const QJsonValue&, TFont&)> parse;
};

// A font's own properties, as the font object of a description names them.
const FontField FontFields[] = {
    {"Name", [](const QJsonValue& v, TFont& f) { f.Name = ParseFontName(v); }},
    {"Height", [](const QJsonValue& v, TFont& f) { f.Height = ParseInt(v, SixteenBit); }},
    {"Color", [](const QJsonValue& v, TFont& f) { f.Color = ParseColor(v); }},
    {"Charset", [](const QJsonValue& v, TFont& f) { f.Charset = ParseEnum(v, Charsets); }},
    {"Style", [](const QJsonValue& v, TFont& f) { f.Style = ParseFontStyles(v); }},
};

} // namespace

// A font is an object of its own: {"Name": ..., "Height": ..., "Color": ..., "Charset": ...,
// "Style": [...]}.
TFont ParseFont(const QJsonValue& v) {
    if (!v.isObject())
        throw BadValue(QStringLiteral("ein Schriftobjekt erwartet"));
    // Fields that the object leaves out keep the values a new TFont starts with.
    TFont font;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it) {
        const FontField* field = nullptr;
        for (const FontField& f : FontFields) {
            if (it.key() == QLatin1String(f.name))
                field = &f;
        }
        // An unknown key is thrown inside the try so that it gets its name in front like a bad
        // value does: a Height of 2.5 ends as "Height: eine ganze Zahl erwartet".
        try {
            if (!field)
                throw BadValue(QStringLiteral("unbekannte Eigenschaft"));
            field->parse(it.value(), font);
        } catch (const BadValue& e) {
            throw BadValue(it.key() + QStringLiteral(": ") + e.Why());
        }
    }
    return font;
}

} // namespace Properties
