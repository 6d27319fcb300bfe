#!/usr/bin/env python3
"""A soak run of the self-playing sample game: the real quillabent, headless, for many frames, with its
resource counts sampled into a CSV (quillabent --stats-every), judged flat or not, and optionally plotted.

    soak.py --quillabent BIN (--package DIR | --pack-with BUILD) --out DIR [--frames N] [--every N] [--plot]
            [--no-rss]

Pass: exit status 0, no error or exception line in the log, and every series flat after the warm-up.
The rule for "flat": the first tenth of the samples (at least two) is the warm-up; the rest is split in
two halves, and no series may reach a new high in the second half beyond its tolerance over the first
half's highest value (counts of objects, entities, pooled copies, timers and open files: none; the
scripts' memory: 10 % + 256 KiB; resident memory: 2 % + 1 MiB; the heap in use, what the allocator
hands out less what was freed: 1 % + 256 KiB). The game plays in cycles (stations,
museum visits, matches), so its series go up and down; a leak keeps setting new highs.
"""
import argparse
import csv
import os
import re
import subprocess
import sys

TOLERANCE = {  # column: (relative, absolute)
    "rss_kib": (0.02, 1024),
    "heap_kib": (0.01, 256),
    "lua_kib": (0.10, 256),
    "open_files": (0, 0),
    "engine_objects": (0, 0),
    "entities": (0, 0),
    "pooled_copies": (0, 0),
    "timers": (0, 0),
}
FAULT_LINE = re.compile(r"^\[\s*\d+\] [EXA] ")


def judge(rows, skip):
    """The verdict lines, and whether every series is flat."""
    verdicts, flat = [], True
    warm = max(2, len(rows) // 10)
    rest = rows[warm:]
    if len(rest) < 4:
        return [f"too few samples after the warm-up ({len(rest)}); run longer"], False
    first, second = rest[: len(rest) // 2], rest[len(rest) // 2:]
    for column, (relative, absolute) in TOLERANCE.items():
        if column in skip:
            continue
        high = max(float(r[column]) for r in first)
        late = max(float(r[column]) for r in second)
        limit = high * (1 + relative) + absolute
        ok = late <= limit
        flat = flat and ok
        verdicts.append(f"{column:15s} first-half high {high:12.0f}  second-half high {late:12.0f}  "
                        f"limit {limit:12.0f}  {'flat' if ok else 'GROWS'}")
    return verdicts, flat


def plot(csv_path, png_path):
    script = f"""
set datafile separator ','
set terminal pngcairo size 1400,1200 noenhanced
set output '{png_path}'
set multiplot layout 4,2 title 'quillabent soak: {os.path.basename(csv_path)}'
set xlabel 'frame'
set key off
set title 'resident memory (KiB)'; plot '{csv_path}' using 1:3 every ::1 with lines
set title 'heap in use (KiB)'; plot '{csv_path}' using 1:10 every ::1 with lines
set title 'scripts memory, garbage included (KiB)'; plot '{csv_path}' using 1:5 every ::1 with lines
set title 'live engine objects'; plot '{csv_path}' using 1:6 every ::1 with lines
set title 'entities of the game context'; plot '{csv_path}' using 1:7 every ::1 with lines
set title 'pooled copies'; plot '{csv_path}' using 1:8 every ::1 with lines
set key on
set offsets 0, 0, 1, 1
set title 'open files, pending timers'; plot '{csv_path}' using 1:4 every ::1 with lines title 'open files', \
    '' using 1:9 every ::1 with lines title 'timers'
unset multiplot
"""
    try:
        subprocess.run(["gnuplot"], input=script.encode(), check=True)
        return True
    except (OSError, subprocess.CalledProcessError) as e:
        print(f"soak: no plot ({e})")
        return False


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--quillabent", required=True)
    p.add_argument("--package", help="the packed sample game")
    p.add_argument("--pack-with", help="a build folder whose packer packs the sample game into OUT/package")
    p.add_argument("--out", required=True)
    p.add_argument("--frames", type=int, default=1_000_000)
    p.add_argument("--every", type=int, default=10_000)
    p.add_argument("--plot", action="store_true")
    p.add_argument("--no-rss", action="store_true", help="do not judge resident memory (sanitizer builds)")
    a = p.parse_args()
    os.makedirs(a.out, exist_ok=True)
    if a.pack_with:
        a.package = os.path.join(a.out, "package")
        root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
        subprocess.run([os.path.join(root, "scripts", "pack-game.sh"), a.pack_with, a.package], check=True,
                       stdout=subprocess.DEVNULL, env=dict(os.environ, QB_PACK_PREBUILT="1"), cwd=root)
    if not a.package:
        p.error("--package or --pack-with is needed")
    stats, log = os.path.join(a.out, "stats.csv"), os.path.join(a.out, "run.log")
    data = os.path.join(a.out, "data")
    subprocess.run(["rm", "-rf", data], check=True)
    with open(log, "w") as out:
        code = subprocess.run([a.quillabent, "--platform", "android", "--data", data, "--package", a.package,
                               "--frames", str(a.frames), "--stats-every", str(a.every), stats],
                              stdout=out, stderr=subprocess.STDOUT).returncode
    faults = [line.rstrip() for line in open(log, errors="replace") if FAULT_LINE.match(line)]
    with open(stats) as f:
        rows = list(csv.DictReader(f))
    verdicts, flat = judge(rows, {"rss_kib", "heap_kib"} if a.no_rss else set())
    print(f"soak: {a.frames} frames, exit status {code}, {len(faults)} error or exception lines, "
          f"{len(rows)} samples in {stats}")
    for line in faults[:10]:
        print("  " + line)
    for v in verdicts:
        print("  " + v)
    if a.plot:
        plot(stats, os.path.join(a.out, "stats.png"))
    ok = code == 0 and not faults and flat
    print("soak: " + ("PASS" if ok else "FAIL"))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
