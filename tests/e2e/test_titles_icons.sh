# SPDX-License-Identifier: GPL-3.0-or-later
# What the window system shows of the program: the window's caption and its
# wristwatch icon, and the application's one taskbar entry, which belongs to
# a separate owner window titled after the executable and carrying MAINICON.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

WRISTWATCH="$WP_SOURCE_DIR/res/wristwatch.xpm"
MAINICON="$WP_SOURCE_DIR/res/mainicon.xpm"

# executable name | folder ("links": a symbolic link to the program, not a
# copy) | application title (the name alone for the built program itself)
cases=(
    "||Wertparameter"
    "DEMO.EXE|plain|Demo"
    "Demo.exe|plain|Demo"
    "Prozedur.Demo.exe|plain|Prozedur"
    "wERTPARAMETER|plain|wertparameter"
    "Wertparameter|Lehr.gang.v2|Wertparameter"
    ".versteckt|plain|"
    "DEMO.EXE|links|Demo"
    "Prozedur.Demo.exe|links|Prozedur"
)

# taskbar_entries: the program's managed windows that a taskbar shows, that
# is, those without _NET_WM_STATE_SKIP_TASKBAR.
taskbar_entries() {
    local id
    for id in $(client_list); do
        [[ $(prop "$id" _NET_WM_PID) == "$WP_PID" ]] || continue
        has_state "$id" _NET_WM_STATE_SKIP_TASKBAR || echo "$id"
    done
}

# The checks that need the owner window fail together when there is none.
owner_checks() {
    local label=$1 title=$2 owner=$3
    if [[ -z $owner ]]; then
        local check
        for check in "'s _NET_WM_NAME is \"$title\"" "'s WM_NAME is \"$title\"" " has a 32x32 _NET_WM_ICON" "'s icon is mainicon.xpm" \
            " is managed by the window manager" " is not skip-taskbar" " is the one taskbar entry"; do
            fail "$label: the owner window$check" "an owner window" "none (no group leader)"
        done
        return
    fi
    check_eq "$label: the owner window's _NET_WM_NAME is \"$title\"" "$title" "$(window_name "$owner")"
    check_eq "$label: the owner window's WM_NAME is \"$title\"" "$title" "$(window_name "$owner" WM_NAME)"
    check_icon "$label: the owner window" "$owner" "$MAINICON"
    if client_list | grep -qx "$owner"; then
        pass "$label: the owner window is managed by the window manager"
    else
        fail "$label: the owner window is managed by the window manager" \
            "$owner in _NET_CLIENT_LIST" "$(client_list | tr '\n' ' ')"
    fi
    if has_state "$owner" _NET_WM_STATE_SKIP_TASKBAR; then
        fail "$label: the owner window is not skip-taskbar" "no _NET_WM_STATE_SKIP_TASKBAR" \
            "_NET_WM_STATE = $(prop "$owner" _NET_WM_STATE)"
    else
        pass "$label: the owner window is not skip-taskbar"
    fi
    check_eq "$label: the owner window is the one taskbar entry" "$owner" "$(taskbar_entries | tr '\n' ' ' | sed 's/ $//')"
}

for row in "${cases[@]}"; do
    IFS='|' read -r name folder title <<<"$row"
    label=${name:-Wertparameter}
    [[ -n $folder ]] && label="$folder/$name"
    note "started as $label"
    if [[ -z $name ]]; then start_program; else start_program "$name" "$folder"; fi
    wait_window "^$WP_TITLE"
    main=$WP_WIN
    owner=$(owner_of "$main")

    # The main window's own properties do not depend on the name.
    if [[ -z $name ]]; then
        check_eq "the main window's _NET_WM_NAME" "$WP_TITLE" "$(window_name "$main")"
        check_icon "the main window" "$main" "$WRISTWATCH"
        if has_state "$main" _NET_WM_STATE_SKIP_TASKBAR; then
            pass "the main window is skip-taskbar"
        else
            fail "the main window is skip-taskbar" "_NET_WM_STATE_SKIP_TASKBAR" \
                "_NET_WM_STATE = $(prop "$main" _NET_WM_STATE)"
        fi
    fi
    if [[ -n $owner && $owner != "$main" ]]; then
        pass "$label: the main window's group is led by a separate owner window"
    else
        fail "$label: the main window's group is led by a separate owner window" \
            "a group leader in WM_HINTS naming another window" "${owner:-no group leader}"
        owner=
    fi
    owner_checks "$label" "$title" "$owner"
    stop_program
done
