// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/DeadKeys.h"

#include "ui/core/CodePage.h"

#include <Qt>

#include <array>

namespace DeadKeys {

namespace {

// Turns a dead key and the key after it into text, using one table that pairs each Qt dead key
// with a combining and a spacing accent. Combine tries the cases in order: second dead key, Space,
// a letter that composes into one code page character, then everything else as the accent followed
// by the key's text. Nothing is remembered between calls, so the caller holds the pending dead key
// and passes it in.
struct DeadKey {
    int key;
    char32_t combining; // the accent as a combining character
    char32_t spacing;   // the accent's own character
};

// The spacing forms are those of code page 1252 where it has one.
constexpr std::array Table{
    DeadKey{Qt::Key_Dead_Grave, U'\u0300', U'`'},
    DeadKey{Qt::Key_Dead_Acute, U'\u0301', U'\u00B4'},
    DeadKey{Qt::Key_Dead_Circumflex, U'\u0302', U'^'},
    DeadKey{Qt::Key_Dead_Tilde, U'\u0303', U'~'},
    DeadKey{Qt::Key_Dead_Macron, U'\u0304', U'\u00AF'},
    DeadKey{Qt::Key_Dead_Breve, U'\u0306', U'\u02D8'},
    DeadKey{Qt::Key_Dead_Abovedot, U'\u0307', U'\u02D9'},
    DeadKey{Qt::Key_Dead_Diaeresis, U'\u0308', U'\u00A8'},
    DeadKey{Qt::Key_Dead_Abovering, U'\u030A', U'\u02DA'},
    DeadKey{Qt::Key_Dead_Doubleacute, U'\u030B', U'\u02DD'},
    DeadKey{Qt::Key_Dead_Caron, U'\u030C', U'\u02C7'},
    DeadKey{Qt::Key_Dead_Cedilla, U'\u0327', U'\u00B8'},
    DeadKey{Qt::Key_Dead_Ogonek, U'\u0328', U'\u02DB'},
    DeadKey{Qt::Key_Dead_Iota, U'\u0345', U'\u037A'},
    DeadKey{Qt::Key_Dead_Belowdot, U'\u0323', U'\u0323'},
    DeadKey{Qt::Key_Dead_Hook, U'\u0309', U'\u0309'},
    DeadKey{Qt::Key_Dead_Horn, U'\u031B', U'\u031B'},
};

const DeadKey* Find(int key) {
    for (const DeadKey& d : Table) {
        if (d.key == key)
            return &d;
    }
    return nullptr;
}

QString FromCodePoint(char32_t c) {
    return QString::fromUcs4(&c, 1);
}

} // namespace

// The range is wider than Table: Key_Dead_Stroke, say, counts as dead although Find returns
// nullptr for it.
bool IsDeadKey(int key) {
    return key >= Qt::Key_Dead_Grave && key <= Qt::Key_Dead_Longsolidusoverlay;
}

QString Accent(int deadKey) {
    const DeadKey* d = Find(deadKey);
    // A dead key without an accent of its own here gives nothing the code page has.
    return d ? FromCodePoint(d->spacing) : FromCodePoint(U'\uFFFD');
}

QString Combine(int deadKey, int key, const QString& text) {
    // Tested before the text, so a second dead key's own text plays no part: acute twice gives two
    // acute accents.
    if (IsDeadKey(key))
        return Accent(deadKey) + Accent(key);
    if (text == QStringLiteral(" "))
        return Accent(deadKey);
    const DeadKey* d = Find(deadKey);
    if (d && text.size() == 1 && text.front().isLetter()) {
        const QString composed =
            (text + FromCodePoint(d->combining)).normalized(QString::NormalizationForm_C);
        // e with acute composes to U+00E9, which the code page has, and is returned. x with acute
        // stays two units, and c with acute becomes U+0107, which the code page lacks, so both
        // fall through to accent plus letter.
        if (composed.size() == 1 &&
            CodePage::fromUnicode(composed.front().unicode()) != CodePage::Unmappable)
            return composed;
    }
    return Accent(deadKey) + text;
}

} // namespace DeadKeys
