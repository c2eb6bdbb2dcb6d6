#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks tools/control-places, from which the end-to-end scripts and the
valgrind run take the places they click at: a wrong sum there sends every
click of theirs beside its control.

usage: control_places_check.py SOURCE_DIR
"""
import json
import os
import subprocess
import sys
import tempfile
import unittest

SOURCE_DIR = None


def control(name, left, top, width=10, height=10, children=None):
    c = {"class": "TPanel", "name": name, "Left": left, "Top": top, "Width": width, "Height": height}
    if children is not None:
        c["controls"] = children
    return c


def form(children, left=313, top=144):
    return {"class": "TForm1", "name": "Form1", "Left": left, "Top": top,
            "Width": 600, "Height": 400, "controls": children}


class ControlPlaces(unittest.TestCase):
    def run_tool(self, description):
        with tempfile.TemporaryDirectory() as tmp:
            path = os.path.join(tmp, "form.json")
            with open(path, "w", encoding="utf-8") as f:
                if isinstance(description, str):
                    f.write(description)
                else:
                    json.dump(description, f)
            return subprocess.run([os.path.join(SOURCE_DIR, "tools", "control-places"), path],
                                  capture_output=True, text=True, timeout=30)

    def test_places(self):
        rows = [
            ("a control on the form lies at its own Left and Top; the form's are the window's",
             form([control("A", 8, 9, 30, 20)]),
             ["A 8 9 30 20"]),
            ("a form at 0,0 changes nothing",
             form([control("A", 8, 9, 30, 20)], left=0, top=0),
             ["A 8 9 30 20"]),
            ("each level of parents adds its Left and Top, not its size",
             form([control("P", 8, 8, 500, 300, [
                 control("G", 56, 120, 200, 100, [control("E", 144, 32, 121, 21)])])]),
             ["P 8 8 500 300", "G 64 128 200 100", "E 208 160 121 21"]),
            ("siblings add only their common parent's place, in the description's order",
             form([control("P", 5, 7, 100, 100, [control("B", 20, 30), control("A", 1, 2)]),
                   control("Q", 200, 0, 50, 50, [control("C", 3, 4)])]),
             ["P 5 7 100 100", "B 25 37 10 10", "A 6 9 10 10", "Q 200 0 50 50", "C 203 4 10 10"]),
            ("negative places count too",
             form([control("P", 10, 10, 100, 100, [control("A", -4, -12)])]),
             ["P 10 10 100 100", "A 6 -2 10 10"]),
            ("a control with an empty list of children",
             form([control("P", 1, 1, 5, 5, [])]),
             ["P 1 1 5 5"]),
        ]
        for what, description, expected in rows:
            with self.subTest(what):
                result = self.run_tool(description)
                self.assertEqual(result.returncode, 0, result.stderr)
                self.assertEqual(result.stdout.splitlines(), expected)

    def test_refused(self):
        no_height = control("A", 1, 2)
        del no_height["Height"]
        nameless = control("A", 1, 2)
        del nameless["name"]
        rows = [
            ("a missing Height", form([no_height]), "A: no Height"),
            ("a Left that is not a whole number", form([control("A", 1.5, 2)]), "A: Left is 1.5"),
            ("a Top given as text", form([control("A", 1, "2")]), 'A: Top is "2"'),
            ("a Width that is true", form([control("A", 1, 2, True)]), "A: Width is true"),
            ("a control without a name", form([nameless]), "no name"),
            ("two controls of one name, at different depths",
             form([control("A", 1, 2, 10, 10, [control("A", 0, 0)])]), "more than one control named A"),
            ("controls that are no list", {"name": "Form1", "controls": {"A": 1}}, "controls is not a list"),
            ("a control that is no object", form([7]), "not a control"),
            ("a description that is no form", [1, 2], "not a form"),
            ("text that is no JSON", "{", "form.json"),
        ]
        for what, description, message in rows:
            with self.subTest(what):
                result = self.run_tool(description)
                self.assertEqual(result.returncode, 1, result.stdout)
                self.assertEqual(result.stdout, "")
                self.assertIn(message, result.stderr)

    def test_window_description(self):
        """Every control of the program's own description gets a place, once."""
        path = os.path.join(SOURCE_DIR, "window", "Unit1.json")
        with open(path, encoding="utf-8") as f:
            description = json.load(f)
        names = []
        pending = list(description.get("controls", []))
        while pending:
            c = pending.pop()
            names.append(c["name"])
            pending.extend(c.get("controls", []))
        result = subprocess.run([os.path.join(SOURCE_DIR, "tools", "control-places")],
                                capture_output=True, text=True, timeout=30)
        self.assertEqual(result.returncode, 0, result.stderr)
        printed = [line.split()[0] for line in result.stdout.splitlines()]
        self.assertEqual(sorted(printed), sorted(names))


if __name__ == "__main__":
    if len(sys.argv) < 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    SOURCE_DIR = sys.argv.pop(1)
    unittest.main(verbosity=2)
