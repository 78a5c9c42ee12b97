#!/usr/bin/env python3
"""Speed of the working tree against a base commit, measured side by side in one run.

Builds the base (default ac312dc) and the working tree in separate directories the same way
(the release configuration scripts/run.sh uses: link-time optimisation and fixed-address
executables; a base older than the TAVRIN_RELEASE option gets the same flags by hand), checks
that both builds compile the engine and link tavrin-uci with the same flags, then alternates
the runs and prints the median of each figure and the median ratio:
  - tavrin-uci bench: nodes per second (and a check that both searched the same nodes),
  - eval_bench: mean time of one full evaluation (BM_EvaluateFull),
  - go perft 6 from the start position, timed from the command to its total (start-up
    excluded), alternated with Stockfish's own go perft 6.

The default base is the commit before this speed work with one later change applied (FEN
castling rights counted into the derived move counts), which moved the bench node count; with
it both trees search exactly the same nodes.

Usage: python3 bench/side_by_side.py [--base REF] [--with-commit REF|none] [--cpu N] [--rounds N]
                                     [--work-dir DIR] [--jobs N]
"""

import argparse
import json
import os
import re
import shlex
import shutil
import statistics
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TARGETS = ["tavrin-uci", "eval_bench"]


def run(cmd, **kw):
    return subprocess.run(cmd, check=True, text=True, **kw)


def export_tree(ref, dest):
    """The files of commit ref in dest, without touching the repository's worktrees."""
    if os.path.isdir(dest):
        shutil.rmtree(dest)
    os.makedirs(dest)
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", ref], stdout=subprocess.PIPE)
    run(["tar", "-x", "-C", dest], stdin=archive.stdout)
    if archive.wait() != 0:
        sys.exit(f"git archive {ref} failed")


def apply_commit(ref, dest):
    """Applies the change commit ref made to the files in dest."""
    diff = subprocess.run(["git", "-C", ROOT, "diff", f"{ref}^", ref], check=True, capture_output=True).stdout
    subprocess.run(["patch", "-p1", "-s", "-d", dest], input=diff, check=True)


def pinned(command, cpu):
    return command if cpu is None else ["taskset", "-c", str(cpu)] + command


# The release build for a tree without the TAVRIN_RELEASE option: what the option turns on,
# added the same way (directory options after the project's own), from a file CMake includes
# right after project().
RELEASE_BY_HAND = """set(CMAKE_INTERPROCEDURAL_OPTIMIZATION ON)
add_compile_options(-fno-pie)
add_link_options(-no-pie)
"""


def knows_release_option(source):
    with open(os.path.join(source, "CMakeLists.txt"), encoding="utf-8") as f:
        return "option(TAVRIN_RELEASE" in f.read()


def build(source, build_dir, jobs):
    """The release build, the same configuration for both trees."""
    if knows_release_option(source):
        release = ["-DTAVRIN_RELEASE=ON"]
    else:
        os.makedirs(build_dir, exist_ok=True)
        by_hand = os.path.join(build_dir, "release_by_hand.cmake")
        with open(by_hand, "w", encoding="utf-8") as f:
            f.write(RELEASE_BY_HAND)
        release = [f"-DCMAKE_PROJECT_INCLUDE={by_hand}"]
    run(["cmake", "-S", source, "-B", build_dir, "-G", "Ninja", "-DCMAKE_BUILD_TYPE=RelWithDebInfo",
         "-DCMAKE_EXPORT_COMPILE_COMMANDS=ON", "-Wno-dev"] + release, stdout=subprocess.DEVNULL)
    run(["cmake", "--build", build_dir, "-j", str(jobs), "--target"] + TARGETS, stdout=subprocess.DEVNULL)
    return os.path.join(build_dir, "bin")


def code_flags(words):
    """The flags of a compiler or linker command that shape the code: without the program,
    the files, the include paths, the dependency-file options and the warnings."""
    flags, skip = set(), True  # the first word is the program
    for word in words:
        if skip:
            skip = False
        elif word in ("-o", "-c", "-MT", "-MF", "-isystem"):
            skip = True
        elif word in (":", "&&", "-MD") or word.startswith(("-I", "-W")):
            continue
        elif not word.startswith("-"):
            continue  # a source, object or library file
        else:
            flags.add(word)
    return flags


def build_flags(source, build_dir):
    """The union of the flags of every engine source's compilation, and those of the link of
    tavrin-uci."""
    with open(os.path.join(build_dir, "compile_commands.json"), encoding="utf-8") as f:
        entries = json.load(f)
    compile_flags = set()
    for entry in entries:
        if os.path.realpath(entry["file"]).startswith(os.path.realpath(os.path.join(source, "engine")) + os.sep):
            compile_flags |= code_flags(shlex.split(entry["command"]))
    commands = run(["ninja", "-C", build_dir, "-t", "commands", "tavrin-uci"], capture_output=True).stdout
    link_flags = code_flags(shlex.split(commands.strip().splitlines()[-1]))
    return compile_flags, link_flags


def check_same_flags(base_src, base_dir, work_dir):
    base, work = build_flags(base_src, base_dir), build_flags(ROOT, work_dir)
    same = True
    for what, b, w in (("compile", base[0], work[0]), ("link", base[1], work[1])):
        print(f"{what} flags: {' '.join(sorted(w))}")
        if b != w:
            same = False
            print(f"  base only: {' '.join(sorted(b - w)) or '-'}; work only: {' '.join(sorted(w - b)) or '-'}")
    if not same:
        sys.exit("the two builds differ in their flags: the comparison would not be fair")


def bench_nps(binary, cpu):
    out = run(pinned([binary, "bench"], cpu), capture_output=True).stdout
    nodes = int(re.search(r"Nodes searched: (\d+)", out).group(1))
    nps = int(re.search(r"Nodes/second: (\d+)", out).group(1))
    return nodes, nps


def eval_full_ns(binary, cpu):
    out = run(pinned([binary, "--benchmark_filter=BM_EvaluateFull$", "--benchmark_format=json"], cpu),
              capture_output=True).stdout
    match = re.search(r'"cpu_time": ([0-9.e+]+),\s*"time_unit": "(\w+)"', out)
    scale = {"ns": 1.0, "us": 1e3, "ms": 1e6}[match.group(2)]
    return float(match.group(1)) * scale


def perft_seconds(command, cpu, depth=6):
    """Seconds from sending go perft to reading its total; the engine has already answered
    isready, so its start-up is not included."""
    proc = subprocess.Popen(pinned(command, cpu), stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

    def wait_for(prefix):
        for line in proc.stdout:
            if line.startswith(prefix):
                return line
        sys.exit(f"{command[0]} ended before printing {prefix!r}")

    proc.stdin.write("uci\nposition startpos\nisready\n")
    wait_for("readyok")
    start = time.perf_counter()
    proc.stdin.write(f"go perft {depth}\n")
    total = wait_for("Nodes searched")
    elapsed = time.perf_counter() - start
    proc.stdin.write("quit\n")
    proc.stdin.close()
    proc.wait()
    if int(total.split(":")[1]) != 119060324 and depth == 6:
        sys.exit(f"{command[0]}: wrong perft 6 total: {total.strip()}")
    return elapsed


def find_stockfish():
    for path in (shutil.which("stockfish"), "/usr/games/stockfish"):
        if path and os.path.exists(path):
            return path
    sys.exit("Stockfish is not installed (Debian package stockfish)")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--base", default="ac312dc", help="commit to compare against")
    parser.add_argument("--with-commit", default="9050160",
                        help="a later commit whose change is applied to the base, so that both search "
                             "the same nodes (default: FEN castling rights counted into the move counts; "
                             "'none' for the base alone)")
    parser.add_argument("--cpu", type=int, default=None,
                        help="run every measurement on this processor (taskset), for steadier figures")
    parser.add_argument("--rounds", type=int, default=7, help="alternated rounds (default 7)")
    parser.add_argument("--work-dir", default=os.path.join(ROOT, "build-side-by-side"))
    parser.add_argument("--jobs", type=int, default=min(4, os.cpu_count() or 1))
    args = parser.parse_args()

    stockfish = find_stockfish()
    base_src = os.path.join(args.work_dir, "base-src")
    export_tree(args.base, base_src)
    if args.with_commit != "none":
        apply_commit(args.with_commit, base_src)
    print(f"building {args.base} and the working tree ...", flush=True)
    bins = {
        "base": build(base_src, os.path.join(args.work_dir, "base"), args.jobs),
        "work": build(ROOT, os.path.join(args.work_dir, "work"), args.jobs),
    }
    check_same_flags(base_src, os.path.join(args.work_dir, "base"), os.path.join(args.work_dir, "work"))

    figures = {key: {"base": [], "work": []} for key in ("nps", "eval", "perft")}
    figures["perft"]["stockfish"] = []
    ratios = {"nps": [], "eval": [], "perft": [], "perft_vs_sf": []}
    nodes = {}
    for r in range(args.rounds):
        order = ["base", "work"] if r % 2 == 0 else ["work", "base"]
        round_fig = {key: {} for key in figures}
        for who in order:
            nodes[who], round_fig["nps"][who] = bench_nps(os.path.join(bins[who], "tavrin-uci"), args.cpu)
        for who in order:
            round_fig["eval"][who] = eval_full_ns(os.path.join(bins[who], "eval_bench"), args.cpu)
        for who in order + ["stockfish"]:
            command = [stockfish] if who == "stockfish" else [os.path.join(bins[who], "tavrin-uci")]
            round_fig["perft"][who] = perft_seconds(command, args.cpu)
        for key, values in round_fig.items():
            for who, v in values.items():
                figures[key][who].append(v)
        ratios["nps"].append(round_fig["nps"]["work"] / round_fig["nps"]["base"])
        ratios["eval"].append(round_fig["eval"]["work"] / round_fig["eval"]["base"])
        ratios["perft"].append(round_fig["perft"]["work"] / round_fig["perft"]["base"])
        ratios["perft_vs_sf"].append(round_fig["perft"]["work"] / round_fig["perft"]["stockfish"])
        print(f"round {r + 1}/{args.rounds}: nps x{ratios['nps'][-1]:.3f}, eval x{ratios['eval'][-1]:.3f}, "
              f"perft x{ratios['perft'][-1]:.3f} (vs Stockfish x{ratios['perft_vs_sf'][-1]:.3f})", flush=True)

    med = statistics.median
    print()
    print(f"bench Nodes searched: base {nodes['base']}, work {nodes['work']}"
          + ("" if nodes["base"] == nodes["work"] else "  <-- DIFFERENT"))
    print(f"bench nodes/second       base {med(figures['nps']['base']):>12.0f}  work {med(figures['nps']['work']):>12.0f}"
          f"  median ratio work/base {med(ratios['nps']):.3f}")
    print(f"eval_bench full eval ns  base {med(figures['eval']['base']):>12.1f}  work {med(figures['eval']['work']):>12.1f}"
          f"  median ratio work/base {med(ratios['eval']):.3f}")
    print(f"go perft 6 seconds       base {med(figures['perft']['base']):>12.3f}  work {med(figures['perft']['work']):>12.3f}"
          f"  median ratio work/base {med(ratios['perft']):.3f}")
    print(f"                         Stockfish {med(figures['perft']['stockfish']):.3f}"
          f"  median ratio work/Stockfish {med(ratios['perft_vs_sf']):.3f}")
    return 0 if nodes["base"] == nodes["work"] else 1


if __name__ == "__main__":
    sys.exit(main())
