// SPDX-License-Identifier: GPL-3.0-or-later
// The program's own input method on X11, in place of Qt's compose input
// method: dead keys combine as on the program's own system (DeadKeys), not
// as the X11 compose table has them, which accents far more letters than
// code page 1252 holds and so swallowed the letter after the accent. The
// Compose key (Multi_key) keeps the locale's compose table.
//
// Qt takes it by name, as a platform input context compiled into the
// program; Startup names it before Qt starts.
#pragma once

namespace X11InputContext {

// The name by which Qt's QT_IM_MODULE chooses it.
inline constexpr const char* Name = "wertparameter";

} // namespace X11InputContext
