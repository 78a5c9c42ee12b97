#!/usr/bin/env python3
"""Checks every line of a tactics data file with Stockfish (Debian package stockfish).

Each line is "FEN ; best move ; note". Stockfish analyses the position with MultiPV 2 to a
fixed depth; a line passes when Stockfish's best move is the one written down and it is
the only good one: for a mate, the mate in 1 to 3 written down that no second move matches;
for a tactical shot, a lead of at least 300 centipawns over the second best move (or a mate
the second best move cannot match). Prints one line per position and exits with 1
when any line fails.

    python3 tests/search/tools/check_with_stockfish.py tests/search/data/tactics.txt [depth]
"""
import subprocess
import sys

STOCKFISH = "/usr/games/stockfish"


class Engine:
    def __init__(self):
        self.process = subprocess.Popen([STOCKFISH], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        text=True, bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send("setoption name Threads value 1")
        self.send("setoption name MultiPV value 2")
        self.send("isready")
        self.wait("readyok")

    def send(self, command):
        self.process.stdin.write(command + "\n")
        self.process.stdin.flush()

    def wait(self, prefix):
        lines = []
        while True:
            line = self.process.stdout.readline()
            if not line:
                raise RuntimeError("stockfish ended")
            line = line.strip()
            lines.append(line)
            if line.startswith(prefix):
                return lines

    def analyse(self, fen, depth):
        """The (kind, value, first move) of the two best lines at `depth`."""
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send("go depth %d" % depth)
        lines = self.wait("bestmove")
        best = {}
        for line in lines:
            words = line.split()
            if not line.startswith("info") or " pv " not in line or "multipv" not in words:
                continue
            if int(words[words.index("depth") + 1]) != depth:
                continue
            rank = int(words[words.index("multipv") + 1])
            at = words.index("score")
            best[rank] = (words[at + 1], int(words[at + 2]), words[words.index("pv") + 1])
        return best.get(1), best.get(2)


def unique_best(note, first, second):
    kind, value, _ = first
    if note.startswith("mate"):
        # The mate written down, and no second move that mates as fast.
        moves = int(note.split()[1])
        if kind != "mate" or value != moves:
            return False
        return second is None or second[0] != "mate" or second[1] < 0 or second[1] > value
    # A tactical shot: far ahead of the second best move, or a mate the second cannot match.
    if kind == "mate":
        return value > 0 and (second is None or second[0] != "mate" or second[1] < 0)
    return second is not None and second[0] == "cp" and value - second[1] >= 300


def main():
    path = sys.argv[1]
    depth = int(sys.argv[2]) if len(sys.argv) > 2 else 22
    engine = Engine()
    failures = 0
    for text in open(path):
        text = text.strip()
        if not text or text.startswith("#"):
            continue
        fen, move, note = [field.strip() for field in text.split(";")[:3]]
        first, second = engine.analyse(fen, depth)
        ok = first is not None and first[2] == move and unique_best(note, first, second)
        failures += not ok
        print("%s  %s  %s  best %s  second %s" % ("ok  " if ok else "FAIL", fen, move, first, second))
    engine.send("quit")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
