# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the window's description, window/Unit1.json, and writes a C++ header
# with the window's place and every control's rectangle, caption and font as the
# description gives them, so that the benchmark's windows stand where the real
# window's controls stand without a copy of the numbers.
#
#   cmake -DDESCRIPTION=.../Unit1.json -DOUTPUT=.../Unit1Layout.h -P Unit1Layout.cmake
#
# Each control also gets its place in the window's client area (the sum of its
# parents' places), which is where a click on it lands.
cmake_minimum_required(VERSION 3.25)

if(NOT DESCRIPTION OR NOT OUTPUT)
    message(FATAL_ERROR "usage: cmake -DDESCRIPTION=Unit1.json -DOUTPUT=Unit1Layout.h -P Unit1Layout.cmake")
endif()
file(READ "${DESCRIPTION}" json)

# A C string literal of a JSON string's value (UTF-8 as it stands).
function(c_string out value)
    string(REPLACE "\\" "\\\\" value "${value}")
    string(REPLACE "\"" "\\\"" value "${value}")
    set(${out} "\"${value}\"" PARENT_SCOPE)
endfunction()

# The value of KEY in the object at PATH, or DEFAULT when the object has none.
function(member out default)
    string(JSON value ERROR_VARIABLE missing GET "${json}" ${ARGN})
    if(missing)
        set(value "${default}")
    endif()
    set(${out} "${value}" PARENT_SCOPE)
endfunction()

# The font the object at PATH declares: height, bold, italic, colour name; an
# object without a font takes its parent's (height 0 and an empty colour).
function(font_of out)
    member(height 0 ${ARGN} Font Height)
    member(color "" ${ARGN} Font Color)
    set(bold false)
    set(italic false)
    member(styles "[]" ${ARGN} Font Style)
    string(JSON count LENGTH "${styles}")
    if(count GREATER 0)
        math(EXPR last "${count} - 1")
        foreach(i RANGE ${last})
            string(JSON style GET "${styles}" ${i})
            if(style STREQUAL "fsBold")
                set(bold true)
            elseif(style STREQUAL "fsItalic")
                set(italic true)
            endif()
        endforeach()
    endif()
    member(name "" ${ARGN} Font Name)
    c_string(name "${name}")
    c_string(color "${color}")
    set(${out} "{${name}, ${height}, ${bold}, ${italic}, ${color}}" PARENT_SCOPE)
endfunction()

set(rows "")
set(index 0)
# Walks the controls under the object at PATH, depth first in the description's order.
function(walk parent_index x y)
    member(children "[]" ${ARGN} controls)
    string(JSON count LENGTH "${children}")
    if(count EQUAL 0)
        return()
    endif()
    math(EXPR last "${count} - 1")
    foreach(i RANGE ${last})
        set(path ${ARGN} controls ${i})
        string(JSON name GET "${json}" ${path} name)
        string(JSON class GET "${json}" ${path} class)
        member(left 0 ${path} Left)
        member(top 0 ${path} Top)
        member(width 0 ${path} Width)
        member(height 0 ${path} Height)
        member(caption "" ${path} Caption)
        member(text "" ${path} Text)
        member(tab -1 ${path} TabOrder)
        c_string(caption "${caption}${text}")
        font_of(font ${path})
        math(EXPR wx "${x} + ${left}")
        math(EXPR wy "${y} + ${top}")
        set(me ${index})
        string(APPEND rows "    {\"${name}\", \"${class}\", ${parent_index}, {${left}, ${top}, ${width}, ${height}},\n"
                           "     {${wx}, ${wy}, ${width}, ${height}}, ${caption}, ${tab}, ${font}},\n")
        math(EXPR index "${index} + 1")
        set(index ${index} PARENT_SCOPE)
        walk(${me} ${wx} ${wy} ${path})
        set(index ${index} PARENT_SCOPE)
        set(rows "${rows}" PARENT_SCOPE)
    endforeach()
    set(rows "${rows}" PARENT_SCOPE)
endfunction()

walk(-1 0 0)

string(JSON form_name GET "${json}" name)
member(form_caption "" Caption)
c_string(form_caption "${form_caption}")
font_of(form_font)
foreach(key Left Top Width Height)
    string(JSON form_${key} GET "${json}" ${key})
endforeach()

file(CONFIGURE OUTPUT "${OUTPUT}.new" @ONLY NEWLINE_STYLE UNIX CONTENT [=[
// Generated from @DESCRIPTION@ by Unit1Layout.cmake: the window's
// place and its controls as the description gives them. Do not edit.
#pragma once

#include <string_view>

namespace Unit1Layout {

struct Rect {
    int left, top, width, height;
};

// A font as the description states it; a height of 0 means "the parent's".
struct Font {
    const char* name;
    int height; // pixels at 96 dpi, negative: a character height
    bool bold, italic;
    const char* color;
};

struct Control {
    const char* name;
    const char* className;
    int parent;     // index into Controls, -1 for the window itself
    Rect bounds;    // within the parent's client area
    Rect onWindow;  // within the window's client area
    const char* caption; // UTF-8; empty when the description stores none
    int tabOrder;
    Font font;
};

inline constexpr const char* FormName = "@form_name@";
inline constexpr const char* Caption = @form_caption@;
// Outer place and size, frame included.
inline constexpr Rect Bounds{@form_Left@, @form_Top@, @form_Width@, @form_Height@};
inline constexpr Font FormFont = @form_font@;

inline constexpr Control Controls[] = {
@rows@};

// The control of that name; the build fails when the description has none.
consteval const Control& Find(std::string_view name) {
    for (const Control& c : Controls)
        if (name == c.name)
            return c;
    throw "no control of that name in the description";
}

} // namespace Unit1Layout
]=])
# Rewritten only when it changes, so that nothing rebuilds for nothing.
file(COPY_FILE "${OUTPUT}.new" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.new")
