// SPDX-License-Identifier: GPL-3.0-or-later
// What a dead key and the key after it make, as the keyboard layouts of the
// program's own system make them: a letter whose accented form is a
// character of code page 1252 becomes that one character; any other key that
// makes a character, and a second dead key, gives the accent on its own and
// then the key's character, two characters; Space gives the accent alone.
//
// A rule on Qt's key codes and texts only: each system's input handling asks
// it when a dead key is followed by a key.
#pragma once

#include <QString>

namespace DeadKeys {

// Whether a Qt key code is one of the dead keys.
bool IsDeadKey(int key);

// The accent's own character, as the dead key followed by Space makes it
// (´ for the acute); the combining accent itself where it has none of its own.
QString Accent(int deadKey);

// What the dead key followed by the key (its Qt key code and its text) makes.
QString Combine(int deadKey, int key, const QString& text);

} // namespace DeadKeys
