#!/usr/bin/env python3
"""Prints the engine's include graph between its layers and fails on an upward include.

The layers, lowest first: board; movegen and eval above it; search above those; notation
beside them (above board and movegen, below nothing but the engine level); game, the engine
level, above all of them. A file may include its own layer and the layers below it."""
import collections
import os
import re
import sys

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "engine")
BELOW = {
    "board": set(),
    "movegen": {"board"},
    "eval": {"board"},
    "search": {"board", "movegen", "eval"},
    "notation": {"board", "movegen"},
    "game": {"board", "movegen", "eval", "search", "notation"},
}
INCLUDE = re.compile(r'^\s*#\s*include\s+"engine/([a-z_]+)/([^"]+)"', re.MULTILINE)


def main():
    edges = collections.defaultdict(set)  # (from layer, to layer) -> files
    upward = []
    for layer in sorted(os.listdir(ROOT)):
        directory = os.path.join(ROOT, layer)
        if not os.path.isdir(directory):
            continue
        if layer not in BELOW:
            upward.append(f"engine/{layer}/ is no known layer")
            continue
        for name in sorted(os.listdir(directory)):
            if not name.endswith((".h", ".cpp")):
                continue
            with open(os.path.join(directory, name), encoding="utf-8") as f:
                text = f.read()
            for target, header in INCLUDE.findall(text):
                if target == layer:
                    continue
                edges[(layer, target)].add(f"{name} -> {target}/{header}")
                if target not in BELOW[layer]:
                    upward.append(f"engine/{layer}/{name} includes engine/{target}/{header}")
    for (source, target), files in sorted(edges.items()):
        print(f"{source} -> {target} ({len(files)} includes)")
    if upward:
        print("Includes against the layer order:", file=sys.stderr)
        for line in upward:
            print("  " + line, file=sys.stderr)
        return 1
    print("No include goes upward.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
