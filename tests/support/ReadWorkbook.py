#!/usr/bin/env python3
"""Prints every sheet of an .xlsx workbook as JSON, read by openpyxl: a
reader other than the program's own. Sheets in their order as [name, rows],
rows from row 1, each
cell's stored value as text (numbers in their shortest form, empty for an
empty cell), empty cells at the end of a row left out.

Exit code 3 when openpyxl is missing (Debian's python3-openpyxl).
"""
import datetime
import json
import sys

try:
    import openpyxl
except ImportError:
    sys.exit(3)


def text(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "TRUE" if value else "FALSE"
    if isinstance(value, float):
        return str(int(value)) if value.is_integer() else repr(value)
    if isinstance(value, (datetime.datetime, datetime.date)):
        return value.isoformat()
    return str(value)


book = openpyxl.load_workbook(sys.argv[1], data_only=True)
sheets = []
for sheet in book.worksheets:
    rows = []
    for row in sheet.iter_rows(values_only=True):
        cells = [text(v) for v in row]
        while cells and cells[-1] == "":
            cells.pop()
        rows.append(cells)
    sheets.append([sheet.title, rows])
json.dump(sheets, sys.stdout)
