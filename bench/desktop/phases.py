#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Where the start-up and the close of the three programs go, phase by phase.

    bench/desktop/phases.py RUNS REAL PEER BARE

Runs on an X server with a window manager and a session bus (bench/desktop/
phases.sh starts them). Puts perf uprobes on Qt's, fontconfig's and xcb's
functions and on the real program's own, so that no build carries markers;
starts the three programs in turn RUNS times each, closes each window with the
window manager's close request (wmctrl -c), and prints, for every phase, the
median over the runs of its length in each program. Needs root and perf
(Debian's linux-perf); removes its probes when it ends.
"""
import collections
import os
import re
import statistics
import subprocess
import sys
import time

CAPTION = 'Funktionen in ihrer Anwendung'
LIB = '/usr/lib/x86_64-linux-gnu/'
GROUP = 'wpphase'

# (probe name, library or None for the executable, symbol, at return)
PROBES = [
    ('qapp_in', 'libQt6Widgets.so.6', '_ZN12QApplicationC2ERiPPci', False),
    ('qapp_out', 'libQt6Widgets.so.6', '_ZN12QApplicationC2ERiPPci', True),
    ('spi_in', 'libQt6Gui.so.6', '_ZN20QSpiAccessibleBridgeC2Ev', False),
    ('spi_out', 'libQt6Gui.so.6', '_ZN20QSpiAccessibleBridgeC2Ev', True),
    ('fonts_in', 'libQt6Gui.so.6', '_ZN19QFontconfigDatabase20populateFontDatabaseEv', False),
    ('fonts_out', 'libQt6Gui.so.6', '_ZN19QFontconfigDatabase20populateFontDatabaseEv', True),
    ('show', 'libQt6XcbQpa.so.6', '_ZN10QXcbWindow4showEv', False),
    ('exec', 'libQt6Widgets.so.6', '_ZN12QApplication4execEv', False),
    ('exec_out', 'libQt6Widgets.so.6', '_ZN12QApplication4execEv', True),
    ('put', 'libxcb-shm.so.0', 'xcb_shm_put_image', False),
    ('close', 'libQt6Gui.so.6', '_ZN11QCloseEventC2Ev', False),
    ('qappdt_in', 'libQt6Widgets.so.6', '_ZN12QApplicationD2Ev', False),
    ('qappdt_out', 'libQt6Widgets.so.6', '_ZN12QApplicationD2Ev', True),
    ('main', None, 'main', False),
    # The real program's own.
    ('init_in', None, '_ZN12TApplication10InitializeERKNS_7ProgramE', False),
    ('init_out', None, '_ZN12TApplication10InitializeERKNS_7ProgramE', True),
    ('form_in', None, '_ZN6TForm1C2EP10TComponent', False),
    ('form_out', None, '_ZN6TForm1C2EP10TComponent', True),
    ('run', None, '_ZN12TApplication3RunEv', False),
]

# Phases: title, from probe, to probe, and for a part the phase it is counted
# in (shown only where it falls inside that phase). A phase whose probes a
# program lacks is left out for it.
PHASES = [
    ('process start and linking (exec to main)', 'exec:', 'main', None),
    ('main to TApplication::Initialize', 'main', 'init_in', None),
    ('TApplication::Initialize', 'init_in', 'init_out', None),
    ('QApplication constructor', 'qapp_in', 'qapp_out', None),
    ('QApplication to the first window shown', 'qapp_out', 'show', None),
    ('of it: the window from its description (TForm1)', 'form_in', 'form_out', 4),
    ('of it: accessibility bridge (session bus)', 'spi_in', 'spi_out', 4),
    ('of it: font database (fontconfig)', 'fonts_in', 'fonts_out', 4),
    ('of it: Run until the first window is shown', 'run', 'show', 4),
    ('first window shown to the event loop', 'show', 'exec', None),
    ('event loop to the first picture sent to X', 'exec', 'put', None),
    ('of it: font database (fontconfig)', 'fonts_in', 'fonts_out', 10),
    ('exec to the first picture sent to X', 'exec:', 'put', None),
    ('close request handled to the loop ended', 'close', 'exec_out', None),
    ('loop ended to ~QApplication (the windows destroyed)', 'exec_out', 'qappdt_in', None),
    ('~QApplication', 'qappdt_in', 'qappdt_out', None),
    ('~QApplication to exit_group', 'qappdt_out', 'exit', None),
    ('close request handled to exit_group', 'close', 'exit', None),
]


def perf(*args, **kw):
    return subprocess.run(['perf', *args], capture_output=True, text=True, **kw)


def add_probes(programs):
    names = {}
    for index, program in enumerate(programs):
        for name, lib, symbol, ret in PROBES:
            own = lib is None
            if own and index > 0 and name != 'main':
                continue
            target = LIB + lib if lib else program
            event = f'{name}{index}' if own else name
            probe = f'{GROUP}:{event}={symbol}' + ('%return' if ret else '')
            r = perf('probe', '-q', '--no-demangle', '-x', target, '--add', probe)
            if r.returncode == 0 or 'already exists' in r.stderr:
                names[f'{GROUP}:{event}' + ('__return' if ret else '')] = name
    return names


def run_once(program, names, env):
    data = '/tmp/wp-phases.data'
    events = []
    for e in [*names, 'sched:sched_process_exec', 'syscalls:sys_enter_exit_group']:
        events += ['-e', e]
    rec = subprocess.Popen(['perf', 'record', '-q', '-o', data, *events, '--', program], env=env,
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    deadline = time.time() + 10
    while time.time() < deadline:
        listed = subprocess.run(['wmctrl', '-l'], env=env, capture_output=True, text=True).stdout
        if CAPTION in listed:
            break
        time.sleep(0.02)
    time.sleep(0.7)
    subprocess.run(['wmctrl', '-c', CAPTION], env=env)
    rec.wait(timeout=20)
    out = perf('script', '-i', data, '-F', 'tid,time,event').stdout
    os.unlink(data)
    t0, stamps = None, {}
    for line in out.splitlines():
        m = re.match(r'\s*(\d+)\s+([\d.]+):\s+(\S+):', line)
        if not m:
            continue
        t, event = float(m.group(2)) * 1000, m.group(3)
        if event == 'sched:sched_process_exec':
            t0 = t0 if t0 is not None else t
            continue
        if t0 is None:
            continue
        key = 'exit' if event == 'syscalls:sys_enter_exit_group' else names.get(event)
        # The first of each; the first paint is the first picture sent.
        if key and key not in stamps:
            stamps[key] = t - t0
    stamps['exec:'] = 0.0
    return stamps


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    runs = int(sys.argv[1])
    programs = [os.path.abspath(p) for p in sys.argv[2:5]]
    labels = ['real', 'peer', 'bare']
    env = dict(os.environ)
    names = add_probes(programs)
    try:
        results = {p: [] for p in programs}
        for r in range(runs):
            order = programs[r % 3:] + programs[:r % 3]
            for program in order:
                results[program].append(run_once(program, names, env))
    finally:
        perf('probe', '-q', '-d', f'{GROUP}:*')
    load = open('/proc/loadavg').read().split()[:3]
    print(f'{runs} runs of each, medians in ms; load averages after: {" ".join(load)}')
    print('| phase | ' + ' | '.join(labels) + ' |')
    print('|---|' + '---:|' * len(labels))
    for title, start, end, parent in PHASES:
        cells, any_value = [], False
        for program in programs:
            lengths = []
            for s in results[program]:
                if start not in s or end not in s:
                    continue
                if parent is not None:
                    _, pstart, pend, _ = PHASES[parent]
                    if pstart not in s or pend not in s or not (
                            s[pstart] <= s[start] and s[end] <= s[pend]):
                        continue
                lengths.append(s[end] - s[start])
            if lengths:
                cells.append(f'{statistics.median(lengths):.1f}')
                any_value = True
            else:
                cells.append('-')
        if any_value:
            shown = ('&nbsp;&nbsp;' + title) if parent is not None else title
            print(f'| {shown} | ' + ' | '.join(cells) + ' |')

if __name__ == '__main__':
    main()
