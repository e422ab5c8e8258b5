#!/usr/bin/env python3
"""No include runs upward: each area's logic includes only the logic of the
areas before it (src/CMakeLists.txt, KV_AREAS), never a window header; each
area's windows include the windows of the areas before it (KV_UI_AREAS) and
the logic of any area before it in either order."""
import os
import re
import sys


def area_list(text, name):
    m = re.search(r"set\(" + name + r"\s+([^)]*)\)", text)
    if not m:
        sys.exit(f"{name} not found in src/CMakeLists.txt")
    return m.group(1).split()


def main(root):
    src = os.path.join(root, "src")
    with open(os.path.join(src, "CMakeLists.txt"), encoding="utf-8") as f:
        text = f.read()
    logic = area_list(text, "KV_AREAS")
    ui = area_list(text, "KV_UI_AREAS")
    if sorted(logic) != sorted(ui):
        sys.exit("KV_AREAS and KV_UI_AREAS must name the same areas")
    li = {a: i for i, a in enumerate(logic)}
    wi = {a: i for i, a in enumerate(ui)}
    include = re.compile(r'^\s*#\s*include\s+"([^"/]+)/(ui/)?[^"]*"', re.M)
    faults = []
    for area in logic:
        base = os.path.join(src, area)
        for dirpath, _, files in os.walk(base):
            window = os.path.relpath(dirpath, base).split(os.sep)[0] == "ui"
            for name in sorted(files):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding="utf-8") as f:
                    body = f.read()
                for m in include.finditer(body):
                    other, other_ui = m.group(1), m.group(2) is not None
                    if other not in li:
                        continue
                    if not window:
                        ok = not other_ui and li[other] <= li[area]
                    elif other_ui:
                        ok = wi[other] <= wi[area]
                    else:
                        ok = li[other] <= li[area] or wi[other] <= wi[area]
                    if not ok:
                        line = body.count("\n", 0, m.start()) + 1
                        faults.append(f"{os.path.relpath(path, root)}:{line}: includes {m.group(0).split(None, 1)[1]}")
    for fault in faults:
        print(fault)
    print(f"{len(faults)} upward includes")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")))
