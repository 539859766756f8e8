#!/usr/bin/python3
"""Builds the screen of SolverBenchmark.cpp with kiwisolver and times the solver's work.

Usage: compare_kiwi.py VIEWS [REPS]
Constraint objects are made before the clock starts; what is timed is the solver calls
(addConstraint, addEditVariable, suggestValue, updateVariables). The Python cost of those calls
alone is estimated by timing the same number of cheap calls (hasConstraint) and printed as
call_overhead_ms.
"""
import sys
import time

import kiwisolver as kiwi

COLUMNS = 10
SPACING = 8.0
PADDING = 8.0


class Box:
    def __init__(self, n):
        self.x = kiwi.Variable(n + ".x")
        self.y = kiwi.Variable(n + ".y")
        self.w = kiwi.Variable(n + ".w")
        self.h = kiwi.Variable(n + ".h")


def build(views):
    width = kiwi.Variable("window.width")
    cells = views // 2
    boxes = []
    cs = []
    cs.append((width >= 0) | "required")
    for i in range(cells):
        row, col = divmod(i, COLUMNS)
        cell, label = Box("c%d" % i), Box("l%d" % i)
        boxes += [cell, label]
        if col == 0:
            cs.append(cell.x == 0)
            cs.append(cell.w >= 40)
        else:
            left = boxes[2 * (i - 1)]
            cs.append(cell.x == left.x + left.w + SPACING)
            cs.append(cell.w == left.w)
        if col == COLUMNS - 1:
            cs.append(cell.x + cell.w == width)
        if row == 0:
            cs.append(cell.y == 0)
        else:
            above = boxes[2 * (i - COLUMNS)]
            cs.append(cell.y == above.y + above.h + SPACING)
        cs.append(cell.h >= label.h + 2 * PADDING)
        cs.append((cell.h == 44) | "medium")
        cs.append((cell.w >= 120) | "weak")
        intrinsic = 40 + (i * 37) % 120
        cs.append(label.x == cell.x + PADDING)
        cs.append(label.y == cell.y + PADDING)
        cs.append(label.x + label.w <= cell.x + cell.w - PADDING)
        cs.append(label.h >= 0)
        cs.append((label.w == intrinsic) | "weak")
        cs.append((label.h == 17) | "medium")
    return width, boxes, cs


def median(v):
    return sorted(v)[len(v) // 2]


def main():
    views = int(sys.argv[1]) if len(sys.argv) > 1 else 1000
    reps = int(sys.argv[2]) if len(sys.argv) > 2 else 3
    scratch, edit, overhead = [], [], []
    checksum = 0.0
    for _ in range(reps):
        width, boxes, cs = build(views)
        s = kiwi.Solver()
        t0 = time.perf_counter()
        for c in cs:
            s.addConstraint(c)
        s.addEditVariable(width, "strong")
        s.suggestValue(width, 1200)
        s.updateVariables()
        scratch.append((time.perf_counter() - t0) * 1000)
        t1 = time.perf_counter()
        s.suggestValue(width, 1000)
        s.updateVariables()
        edit.append((time.perf_counter() - t1) * 1000)
        t2 = time.perf_counter()
        for c in cs:
            s.hasConstraint(c)
        overhead.append((time.perf_counter() - t2) * 1000)
        checksum = boxes[-1].x.value() + boxes[-1].y.value()
    print("views=%d constraints=%d from_scratch_ms=%.4f after_edit_ms=%.4f call_overhead_ms=%.4f checksum=%.3f"
          % (views, len(cs), median(scratch), median(edit), median(overhead), checksum))


if __name__ == "__main__":
    main()
