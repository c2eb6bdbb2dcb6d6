// SPDX-License-Identifier: GPL-3.0-or-later
// The 8-bit character set of the window's text: Windows code page 1252.
//
// Key presses, field texts and the lesson's shared character are all one byte
// per character in this code page. Qt works in Unicode, so every text that
// crosses between a Qt widget and the program's handlers goes through here.
#pragma once

#include <QString>

#include <string>

// One character of code page 1252, codes 0 to 255.
using Character = unsigned char;

// A text of code page 1252 characters, one byte each.
using AnsiString = std::string;

namespace CodePage {

// The character that stands in for anything code page 1252 cannot hold.
inline constexpr Character Unmappable = '?';

// The Unicode code point of a code page 1252 character. The five codes that
// the code page leaves undefined map to the C1 control of the same number, as
// Windows does, so that every byte survives a round trip.
char32_t toUnicode(Character c);

// The code page 1252 character for a Unicode code point, or Unmappable.
Character fromUnicode(char32_t codePoint);

QString toQString(const AnsiString& text);
AnsiString fromQString(const QString& text);

} // namespace CodePage
