# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the project's CHANGELOG, whose newest entry must be the version that
# project() names: the version is written once, in CMakeLists.txt, and the
# changelog says when it was released and what it brought. Sets
#   WP_RELEASE_DATE      the newest release's date, YYYY-MM-DD
#   WP_APPSTREAM_RELEASES the <release> elements of every entry, newest first
# and wp_write_debian_changelog(OUT MAINTAINER REVISION) writes the same
# entries in the format of a Debian changelog.
set(wp_changelog ${PROJECT_SOURCE_DIR}/CHANGELOG)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${wp_changelog})
file(READ ${wp_changelog} wp_changelog_text)
if(wp_changelog_text MATCHES ";")
    message(FATAL_ERROR "CHANGELOG: a semicolon cannot be carried into the Debian changelog")
endif()
string(REPLACE "\n" ";" wp_changelog_lines "${wp_changelog_text}")

# One entry: a heading "Wertparameter VERSION (YYYY-MM-DD)", then its lines.
set(wp_release_versions "")
set(wp_release_count 0)
foreach(line IN LISTS wp_changelog_lines)
    if(line MATCHES "^${PROJECT_NAME} ([0-9][0-9.]*) \\(([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9])\\)$")
        math(EXPR wp_release_count "${wp_release_count} + 1")
        list(APPEND wp_release_versions ${CMAKE_MATCH_1})
        set(wp_release_date_${wp_release_count} ${CMAKE_MATCH_2})
        set(wp_release_body_${wp_release_count} "")
    elseif(wp_release_count EQUAL 0)
        if(NOT line STREQUAL "")
            message(FATAL_ERROR "CHANGELOG must begin with \"${PROJECT_NAME} VERSION (YYYY-MM-DD)\"")
        endif()
    else()
        string(APPEND wp_release_body_${wp_release_count} "${line}\n")
    endif()
endforeach()
list(GET wp_release_versions 0 wp_newest_release)
if(NOT wp_newest_release STREQUAL PROJECT_VERSION)
    message(FATAL_ERROR "CHANGELOG begins with ${wp_newest_release}, but the project is "
                        "${PROJECT_VERSION}: add an entry for ${PROJECT_VERSION} at its top")
endif()
set(WP_RELEASE_DATE ${wp_release_date_1})

set(WP_APPSTREAM_RELEASES "")
foreach(i RANGE 1 ${wp_release_count})
    math(EXPR index "${i} - 1")
    list(GET wp_release_versions ${index} version)
    string(APPEND WP_APPSTREAM_RELEASES
        "    <release version=\"${version}\" date=\"${wp_release_date_${i}}\"/>\n")
endforeach()
string(STRIP "${WP_APPSTREAM_RELEASES}" WP_APPSTREAM_RELEASES)

# The date as RFC 5322 gives it, "Tue, 22 Dec 2026 00:00:00 +0000", with the
# weekday worked out (Zeller's congruence), since CMake knows no calendar.
function(wp_rfc5322_date iso out)
    string(REGEX MATCH "^([0-9]+)-([0-9]+)-([0-9]+)$" _ "${iso}")
    math(EXPR y "${CMAKE_MATCH_1}")
    math(EXPR m "1${CMAKE_MATCH_2} - 100")
    math(EXPR d "1${CMAKE_MATCH_3} - 100")
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    math(EXPR month_index "${m} - 1")
    list(GET months ${month_index} month)
    if(m LESS 3)
        math(EXPR zm "${m} + 12")
        math(EXPR zy "${y} - 1")
    else()
        set(zm ${m})
        set(zy ${y})
    endif()
    math(EXPR k "${zy} % 100")
    math(EXPR j "${zy} / 100")
    math(EXPR h "(${d} + (13 * (${zm} + 1)) / 5 + ${k} + ${k} / 4 + ${j} / 4 + 5 * ${j}) % 7")
    set(days Sat Sun Mon Tue Wed Thu Fri)
    list(GET days ${h} weekday)
    if(d LESS 10)
        set(d "0${d}")
    endif()
    set(${out} "${weekday}, ${d} ${month} ${y} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

function(wp_write_debian_changelog out maintainer revision)
    string(TOLOWER ${PROJECT_NAME} package)
    set(text "")
    foreach(i RANGE 1 ${wp_release_count})
        math(EXPR index "${i} - 1")
        list(GET wp_release_versions ${index} version)
        string(STRIP "${wp_release_body_${i}}" body)
        wp_rfc5322_date(${wp_release_date_${i}} date)
        string(APPEND text "${package} (${version}-${revision}) unstable; urgency=medium\n\n"
                           "  ${body}\n\n -- ${maintainer}  ${date}\n\n")
    endforeach()
    string(STRIP "${text}" text)
    # Written only when it changed, so that an unchanged changelog is not packed again.
    file(WRITE ${out}.new "${text}\n")
    file(COPY_FILE ${out}.new ${out} ONLY_IF_DIFFERENT)
    file(REMOVE ${out}.new)
endfunction()
