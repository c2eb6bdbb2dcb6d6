// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures live in this library's resources; this file gives it a body.
namespace WertparameterResources {
int linked = 0;
}
