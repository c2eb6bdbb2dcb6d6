#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reads a memcheck log of the program (made with --fullpath-after=ROOT/, so
that our frames read "ui/TForm.cpp:57") and prints its leak figures and every
lost block with the place that allocated it, and every memory error (an
invalid read or write, a use of an uninitialised value, a bad free) with the
place where it happened.

A block was allocated by our code when the first frame below the allocator
(malloc, operator new, ...) that is not code inlined from a system header
lies in ui/, window/ or app/. Exits with 1 when such a block is definitely
lost: that is a leak of ours. Blocks lost inside Qt or other system libraries
are listed, with the nearest frame of ours on their way, but do not fail.
A memory error whose first frame (again past inlined header code) is ours
fails too.

usage: valgrind-leaks.py LOG
"""
import re
import sys

OURS = ("ui/", "window/", "app/")
ALLOCATORS = re.compile(
    r"^(malloc|calloc|realloc|memalign|posix_memalign|aligned_alloc|valloc|strdup|strndup|"
    r"operator new(\[\])?(\(.*\))?)$"
)
RECORD = re.compile(
    r"^(?P<bytes>[\d,]+)(?: \((?P<direct>[\d,]+) direct, (?P<indirect>[\d,]+) indirect\))? "
    r"bytes in (?P<blocks>[\d,]+) blocks are (?P<kind>definitely lost|indirectly lost|possibly lost)"
)
FRAME = re.compile(r"^(?:at|by) 0x[0-9A-F]+: (?P<function>.*?) \((?P<where>[^()]*)\)$")
SUMMARY = re.compile(
    r"^(?P<kind>definitely lost|indirectly lost|possibly lost|still reachable|suppressed): "
    r"(?P<bytes>[\d,]+) bytes in (?P<blocks>[\d,]+) blocks"
)


def number(text):
    return int(text.replace(",", ""))


def main_process_lines(path):
    """The message lines of the first process in the log, without their ==PID== prefix."""
    pid = None
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"^==(\d+)== ?(.*)$", line.rstrip("\n"))
        if not m:
            continue
        if pid is None:
            pid = m.group(1)
        if m.group(1) == pid:
            yield m.group(2)


def records(lines):
    current = None
    for line in lines:
        text = line.strip()
        m = RECORD.match(text)
        if m:
            current = {
                "kind": m.group("kind"),
                "bytes": number(m.group("bytes")),
                "blocks": number(m.group("blocks")),
                "frames": [],
            }
            continue
        if current is None:
            continue
        f = FRAME.match(text)
        if f:
            current["frames"].append((f.group("function"), f.group("where")))
        elif not text:
            yield current
            current = None
    if current is not None:
        yield current


ERROR = re.compile(
    r"^(Invalid (read|write|free)|Mismatched free|Conditional jump|Use of uninitialised|"
    r"Syscall param|Source and destination overlap|Argument .* of function)"
)


def errors(lines):
    """Memory errors: a heading line, then the frames where it happened."""
    current = None
    for line in lines:
        text = line.strip()
        if ERROR.match(text):
            current = {"what": text, "frames": []}
            continue
        if current is None:
            continue
        f = FRAME.match(text)
        if f and current is not None:
            current["frames"].append((f.group("function"), f.group("where")))
        else:
            # The frames of the error end where its details (the block it is in) begin.
            yield current
            current = None


def ours(where):
    return where.startswith(OURS)


def first_real_frame(frames):
    """The first frame that is neither the allocator nor inlined from a system header."""
    for function, where in frames:
        if ALLOCATORS.match(function) or where.startswith("in /usr/libexec/valgrind"):
            continue
        if where.startswith("/usr/include/"):
            continue
        return function, where
    return ("?", "?")


def main():
    log = sys.argv[1]
    lines = list(main_process_lines(log))
    totals = {}
    for line in lines:
        m = SUMMARY.match(line.strip())
        if m:
            totals[m.group("kind")] = (number(m.group("bytes")), number(m.group("blocks")))
    if "definitely lost" not in totals:
        if any("All heap blocks were freed" in line for line in lines):
            totals = {k: (0, 0) for k in ("definitely lost", "indirectly lost", "possibly lost")}
        else:
            print(f"valgrind-leaks: no leak summary in {log}", file=sys.stderr)
            return 2

    print("valgrind-leaks: leak summary of the program")
    for kind in ("definitely lost", "indirectly lost", "possibly lost", "still reachable"):
        b, n = totals.get(kind, (0, 0))
        print(f"  {kind:16} {b:>9,} bytes in {n:,} blocks")

    faults = 0
    for r in records(lines):
        function, where = first_real_frame(r["frames"])
        nearest = next((f"{fn} ({w})" for fn, w in r["frames"] if ours(w)), "none")
        mine = ours(where)
        if mine and r["kind"] == "definitely lost":
            faults += 1
        owner = "OURS" if mine else "system"
        print(f"  {r['kind']}: {r['bytes']:,} bytes in {r['blocks']} blocks, {owner}")
        print(f"      allocated in {function} ({where})")
        print(f"      nearest frame of ours: {nearest}")

    failed = False
    if faults:
        print(f"valgrind-leaks: {faults} definitely lost block(s) allocated by our code", file=sys.stderr)
        failed = True

    found = list(errors(lines))
    print(f"valgrind-leaks: {len(found)} memory error(s)")
    for e in found:
        function, where = first_real_frame(e["frames"])
        mine = ours(where)
        print(f"  {e['what']}, {'OURS' if mine else 'system'}")
        print(f"      in {function} ({where})")
        if mine:
            failed = True
    if failed:
        return 1
    print("valgrind-leaks: nothing definitely lost from our code (ui/, window/, app/)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
