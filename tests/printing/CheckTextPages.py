#!/usr/bin/env python3
"""Checks the golden files of the text layouts against their page geometry.

Every golden file that a line of src/printing/layouts/TextLayoutPages.list
names is split into pages at its page-number lines (or, for a layout marked
"whole", which writes every page to its full length, must hold whole pages); no page may be longer
than the layout's page length and no line wider than its width, measured as
the printer measures it: Chr(15) turns condensed print on until a Chr(18)
(across line ends), Chr(14) prints the rest of its line double width, the
control bytes take no column and blanks at the end of a line print nothing.
A condensed character is 7/12 of a normal column (17.14 against 10
characters an inch).
"""
import fnmatch
import glob
import os
import re
import sys

CONDENSED_ON, CONDENSED_OFF, DOUBLE = "\x0f", "\x12", "\x0e"
PAGE_NO = re.compile(r"Page No +\d+")


def geometry(root):
    rows = []
    with open(os.path.join(root, "src/printing/layouts/TextLayoutPages.list"), encoding="ascii") as f:
        for line in f:
            line = line.split("#", 1)[0].split()
            if line:
                rows.append((line[0], int(line[1]), int(line[2]), line[3] if len(line) > 3 else ""))
    return rows


def widths(lines):
    """The width of each line in twelfths of a normal column."""
    condensed = False
    out = []
    for line in lines:
        double = False
        width = 0
        printed = 0
        for ch in line:
            if ch == CONDENSED_ON:
                condensed = True
            elif ch == CONDENSED_OFF:
                condensed = False
            elif ch == DOUBLE:
                double = True
            else:
                width += (7 if condensed else 12) * (2 if double else 1)
                if ch != " ":
                    printed = width
        out.append(printed)
    return out


def pages(lines):
    """Lines of each page: a page ends with its page-number line. The lines
    after it (the bottom margin of that page and the top margin of the next)
    go to the next page, so the last page may hold one bottom margin more;
    the whole file is held to the number of pages instead."""
    chunks, start = [], 0
    for i, line in enumerate(lines):
        if PAGE_NO.search(line):
            chunks.append(i + 1 - start)
            start = i + 1
    chunks.append(len(lines) - start)
    return chunks


def check(path, page_lines, width, mode=""):
    problems = []
    with open(path, "rb") as f:
        data = f.read()
    text = data.decode("latin-1")
    if text and not text.endswith("\r\n"):
        problems.append("does not end with CR LF")
    lines = text.split("\r\n")[:-1] if text else []
    for n, w in enumerate(widths(lines), 1):
        if w > width * 12:
            problems.append("line %d is %.2f columns wide, more than %d" % (n, w / 12, width))
    if page_lines and mode == "whole":
        if len(lines) % page_lines:
            problems.append("%d lines are not whole pages of %d" % (len(lines), page_lines))
    elif page_lines:
        chunks = pages(lines)
        for n, size in enumerate(chunks[:-1], 1):
            if size > page_lines:
                problems.append("page %d has %d lines, more than %d" % (n, size, page_lines))
        if len(lines) > page_lines * len(chunks):
            problems.append("%d lines make more than %d pages of %d" % (len(lines), len(chunks), page_lines))
    return problems


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    rows = geometry(root)
    failures, checked = [], 0
    for path in sorted(glob.glob(os.path.join(root, "tests", "*", "golden", "*"))):
        name = os.path.basename(path)
        matched = [r for r in rows if fnmatch.fnmatchcase(name, r[0])]
        if not matched:
            if fnmatch.fnmatchcase(name, "TextBill*.txt"):
                failures.append("%s: no line of TextLayoutPages.list names it" % path)
            continue
        checked += 1
        for problem in check(path, *matched[0][1:]):
            failures.append("%s: %s" % (path, problem))
    for f in failures:
        print(f)
    print("%d golden files checked, %d problems" % (checked, len(failures)))
    return 1 if failures or not checked else 0


if __name__ == "__main__":
    sys.exit(main())
