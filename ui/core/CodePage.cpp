// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/core/CodePage.h"

#include <array>

namespace CodePage {
namespace {

// 0x80 to 0x9F: the only range where code page 1252 differs from Latin-1.
constexpr std::array<char16_t, 32> HighControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 88-8F
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 98-9F
};

} // namespace

// Bytes outside the table's range are their own code points: 0xE4 gives U+00E4, while 0x80 takes
// entry 0, U+20AC.
char32_t toUnicode(Character c) {
    if (c >= 0x80 && c <= 0x9F)
        return HighControls[c - 0x80];
    return c;
}

Character fromUnicode(char32_t codePoint) {
    // U+0080 to U+009F may not pass straight through, as most of those bytes stand for other
    // characters. The table decides: U+0081 is found at index 1 and gives 0x81, U+0080 is not
    // found and gives Unmappable.
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<Character>(codePoint);
    for (std::size_t i = 0; i < HighControls.size(); ++i) {
        if (HighControls[i] == codePoint)
            return static_cast<Character>(0x80 + i);
    }
    return Unmappable;
}

QString toQString(const AnsiString& text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (char byte : text)
        result.append(QChar(static_cast<char16_t>(toUnicode(static_cast<Character>(byte)))));
    return result;
}

AnsiString fromQString(const QString& text) {
    AnsiString result;
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t codePoint = text.at(i).unicode();
        // A surrogate pair is one character and so becomes one byte.
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() &&
            text.at(i + 1).isLowSurrogate()) {
            // A code point above U+FFFF matches no 16-bit entry, so the pair yields one
            // Unmappable; the extra step keeps its low half from adding a second.
            codePoint = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            ++i;
        }
        result.push_back(static_cast<char>(fromUnicode(codePoint)));
    }
    return result;
}

} // namespace CodePage
