#!/usr/bin/env python3
"""Per-frame cost of the saturator: callgrind instructions and ns per stereo frame.

    bench/morvane/frame_costs.py BUILD_DIR [--no-time] [--no-count]

Counts each row of class x coefficients x host block (and the automated
block) under callgrind with morvane_frame_cost_bench --count, times all rows
in one run of the same binary's Google Benchmark rows, and prints one table.
"""
import json
import os
import re
import subprocess
import sys

CLASSES = {0: "block", 1: "per-sample"}
COEFFS = (1, 4, 16, 32)
BLOCKS = (32, 128, 512)
DEFAULT_COUNT = {0: 16, 1: 4}


def instructions(binary, cls, coeffs, block, points=0):
    out = subprocess.run(
        ["valgrind", "--tool=callgrind", "--collect-atstart=no",
         "--callgrind-out-file=/dev/null", binary, "--count",
         str(cls), str(coeffs), str(block), str(points)],
        capture_output=True, text=True, check=True)
    frames = int(re.search(r"frames (\d+)", out.stdout).group(1))
    collected = int(re.search(r"Collected : (\d+)", out.stderr).group(1))
    return collected / frames


def times(binary):
    out = subprocess.run(
        [binary, "--benchmark_format=json", "--benchmark_min_time=0.2"],
        capture_output=True, text=True, check=True)
    rows = {}
    for b in json.loads(out.stdout)["benchmarks"]:
        rows[b["name"]] = b
    return rows


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    binary = os.path.join(sys.argv[1], "bench/morvane/morvane_frame_cost_bench")
    count = "--no-count" not in sys.argv
    timed = times(binary) if "--no-time" not in sys.argv else {}

    def ns(name):
        row = timed.get(name)
        # The counter is an inverted rate: seconds per frame.
        return f"{row['ns_per_frame'] * 1e9:.2f}" if row else "-"

    print("| class | coeffs | block | instructions/frame | ns/frame |")
    print("|---|---|---|---|---|")
    for cls, label in CLASSES.items():
        for coeffs in COEFFS:
            for block in BLOCKS:
                ir = f"{instructions(binary, cls, coeffs, block):.1f}" if count else "-"
                name = f"BM_Frame/retained:{cls}/coeffs:{coeffs}/block:{block}"
                print(f"| {label} | {coeffs} | {block} | {ir} | {ns(name)} |")
    print()
    print("| class | 512-sample block | instructions/frame | ns/frame | ratio |")
    print("|---|---|---|---|---|")
    for cls, label in CLASSES.items():
        n = DEFAULT_COUNT[cls]
        name = f"BM_TransitionAutomation/retained:{cls}"
        ir, ratio = "-", []
        if count:
            moving = instructions(binary, cls, n, 512, 8)
            ir = f"{moving:.1f}"
            ratio.append(f"{moving / instructions(binary, cls, n, 512):.2f}x in instructions")
        if name in timed:
            ratio.append(f"{timed[name]['vs_still']:.2f}x in time")
        print(f"| {label}, {n} coeffs | 8 points of Transition | {ir} | {ns(name)} | "
              f"{', '.join(ratio) or '-'} against no points |")
    for cls, label in CLASSES.items():
        name = f"BM_SilentTail/retained:{cls}"
        if name in timed:
            print(f"| {label}, {DEFAULT_COUNT[cls]} coeffs | silent tail | - | {ns(name)} | "
                  f"{timed[name]['vs_signal']:.2f}x in time against signal |")


if __name__ == "__main__":
    main()
