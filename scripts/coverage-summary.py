#!/usr/bin/env python3
"""Sums the lines and branches each library's sources ran, from `llvm-cov export -summary-only`.

  scripts/coverage-summary.py coverage.json    prints a Markdown table, one row a library

The libraries and their folders are the `layers` block of docs/ARCHITECTURE.md, read as the
layering check reads it; a source belongs to the library whose folder holds it.
"""
import json
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def library_folders():
    with open(os.path.join(ROOT, "docs/ARCHITECTURE.md"), encoding="utf-8") as f:
        block = re.search(r"^```layers\n(.*?)^```", f.read(), re.M | re.S).group(1)
    folders = {}
    for line in block.splitlines():
        words = line.split("#", 1)[0].split()
        if len(words) >= 2:
            folders[words[1]] = words[0]
    return folders


def percent(covered, count):
    return f"{100.0 * covered / count:.1f} %" if count else "-"


def main(path):
    folders = library_folders()
    sums = {lib: [0, 0, 0, 0] for lib in folders.values()}
    with open(path, encoding="utf-8") as f:
        files = json.load(f)["data"][0]["files"]
    for entry in files:
        rel = os.path.relpath(entry["filename"], ROOT)
        lib = folders.get(os.path.dirname(rel))
        if lib is None:
            continue
        s = entry["summary"]
        for i, (kind, key) in enumerate([("lines", "covered"), ("lines", "count"),
                                          ("branches", "covered"), ("branches", "count")]):
            sums[lib][i] += s[kind][key]
    total = [sum(v[i] for v in sums.values()) for i in range(4)]
    print("| library | lines run | of | branches run | of |")
    print("|---|---:|---:|---:|---:|")
    for lib, (lc, ln, bc, bn) in sorted(sums.items(), key=lambda kv: kv[0]):
        if ln == 0:  # the test support, left out of the measurement
            continue
        print(f"| {lib} | {percent(lc, ln)} | {ln} | {percent(bc, bn)} | {bn} |")
    print(f"| **all** | {percent(total[0], total[1])} | {total[1]} | {percent(total[2], total[3])} | {total[3]} |")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
