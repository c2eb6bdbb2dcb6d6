#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The page's figures beside a plain Qt Widgets page built with the same Qt:
what the browser downloads (the .wasm and the .js, raw and gzip'd, as a web
server that compresses sends them), and the time from navigation to the
settled first picture in headless chromium on the loopback, each run in a
fresh browser, the two pages in turned order, medians of the runs.

The first picture: Qt (6.8.2) puts each window's picture on its canvas with
the 2D context's putImageData, so every such call is noted with its time
since navigation (a script the browser runs in the page before the page's
own); the picture has settled when no draw has come for half a second, and
its time is that of the last draw before.

usage: web_bench.py PAGE_DIR PEER_DIR RESULTS_FILE [--runs N]"""
import argparse
import gzip
import os
import statistics
import sys
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tests", "e2e"))
from sessions import browser  # noqa: E402

QUIET_MS = 500
HOOK = """(() => {
  const draws = window.__wpDraws = [];
  const proto = CanvasRenderingContext2D.prototype, original = proto.putImageData;
  proto.putImageData = function () { draws.push(performance.now()); return original.apply(this, arguments); };
})();"""


def sizes(folder, program):
    out = {}
    for suffix in (".wasm", ".js", ".html"):
        name = "index" if suffix == ".html" else program
        with open(os.path.join(folder, name + suffix), "rb") as f:
            data = f.read()
        out[suffix] = (len(data), len(gzip.compress(data, 9)))
    return out


def first_picture(address):
    """ms from navigation to the settled first picture, and to the first draw."""
    with browser.chromium() as tools:
        tools.call("Page.addScriptToEvaluateOnNewDocument", source=HOOK)
        page = browser.Page(tools, address)
        page.open()

        def settled():
            count, last, now, first = page.evaluate(
                "(d => [d.length, d.length ? d[d.length - 1] : 0, performance.now(), d[0] || 0])"
                "(window.__wpDraws || [])")
            return (last, first) if count and now - last >= QUIET_MS else None

        return browser.wait_until("the first picture to settle", settled, 60)


def mb(n):
    return f"{n / 1e6:.2f} MB"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("page")
    parser.add_argument("peer")
    parser.add_argument("results")
    parser.add_argument("--runs", type=int, default=10)
    args = parser.parse_args()

    pages = {"Wertparameter": (args.page, "Wertparameter"), "plain Qt page": (args.peer, "peer_page")}
    lines = ["# The page", "", "## What the browser downloads", "",
             "| file | Wertparameter | plain Qt page |", "|---|---:|---:|"]
    measured = {name: sizes(*where) for name, where in pages.items()}
    totals = {name: [0, 0] for name in pages}
    for suffix in (".wasm", ".js", ".html"):
        for kind, index in (("raw", 0), ("gzip -9", 1)):
            row = [f"{suffix} {kind}"]
            for name in pages:
                row.append(mb(measured[name][suffix][index]))
                totals[name][index] += measured[name][suffix][index]
            lines.append("| " + " | ".join(row) + " |")
    lines.append(f"| all, gzip -9 | {mb(totals['Wertparameter'][1])} | {mb(totals['plain Qt page'][1])} |")

    times = {name: [] for name in pages}
    firsts = {name: [] for name in pages}
    with browser.served(os.path.dirname(os.path.abspath(args.page))) as real_base, \
            browser.served(os.path.dirname(os.path.abspath(args.peer))) as peer_base:
        base = {"Wertparameter": real_base + os.path.basename(os.path.abspath(args.page)) + "/",
                "plain Qt page": peer_base + os.path.basename(os.path.abspath(args.peer)) + "/"}
        first_picture(base["Wertparameter"])  # warm-up: the files in the page cache
        for run in range(args.runs):
            order = list(pages) if run % 2 == 0 else list(reversed(list(pages)))
            for name in order:
                last, first = first_picture(base[name])
                times[name].append(last)
                firsts[name].append(first)
                print(f"run {run + 1} {name}: settled {last:.0f} ms, first draw {first:.0f} ms",
                      flush=True)

    real, peer = times["Wertparameter"], times["plain Qt page"]
    ratios = [r / p for r, p in zip(real, peer)]
    lines += ["", f"## Navigation to the settled first picture, {args.runs} runs, medians", "",
              "| measure | Wertparameter | plain Qt page | ratio of medians | median of pair ratios |",
              "|---|---:|---:|---:|---:|",
              f"| settled first picture | {statistics.median(real):.0f} ms | {statistics.median(peer):.0f} ms "
              f"| {statistics.median(real) / statistics.median(peer):.2f} | {statistics.median(ratios):.2f} |",
              f"| first draw | {statistics.median(firsts['Wertparameter']):.0f} ms "
              f"| {statistics.median(firsts['plain Qt page']):.0f} ms "
              f"| {statistics.median(firsts['Wertparameter']) / statistics.median(firsts['plain Qt page']):.2f} | |",
              "", "Runs (settled, ms): " + ", ".join(f"{r:.0f}/{p:.0f}" for r, p in zip(real, peer)),
              "", f"Load averages after: {' '.join(f'{v:.2f}' for v in os.getloadavg())}", "", "## Goals", ""]
    gz = totals["Wertparameter"][1]
    goals = [
        (f"at most 6 MB gzip for all the page needs: {mb(gz)}", gz <= 6e6),
        (f"first picture at most 1.0 s: {statistics.median(real) / 1000:.2f} s", statistics.median(real) <= 1000),
        (f"at most 1.1 times the plain page: {statistics.median(real) / statistics.median(peer):.2f}",
         statistics.median(real) / statistics.median(peer) <= 1.1),
    ]
    lines += [f"- {text}: **{'met' if ok else 'missed'}**" for text, ok in goals]
    text = "\n".join(lines) + "\n"
    os.makedirs(os.path.dirname(os.path.abspath(args.results)), exist_ok=True)
    with open(args.results, "w") as f:
        f.write(text)
    print(text)


if __name__ == "__main__":
    main()
