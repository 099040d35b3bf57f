#!/usr/bin/env python3
"""Checks what the engine reported about its moves, from protocol logs.

For every move the engine played, the last thinking line it printed before the move must begin
with that move; every mate it announced (UCI "score mate N" without a bound word, xboard scores of
100000 and more in size) must be confirmed by Stockfish with "go mate N": for a mate in N for the
engine from the position searched, for a mate against it from the position after the line's first
move.

Logs are those of tools/match (--log DIR: "SECONDS > sent" and "SECONDS < received" lines), or the
ones this script writes itself when it first runs the engine on positions:

  check-reported-moves.py [--only NAME] LOG_OR_DIR...
  check-reported-moves.py --positions FILE.epd [--count 25] [--movetime 1000] [--engine build/torvane]
                          --log DIR [LOG_OR_DIR...]

Exit status 0 when every move and every mate checks out, 1 otherwise, 2 on bad usage.
"""
import argparse
import os
import re
import select
import subprocess
import sys
import time

MOVE = re.compile(r"^[a-h][1-8][a-h][1-8][qrbnQRBN]?$")
XBOARD_THINKING = re.compile(r"^(\d+)\s+(-?\d+)\s+\d+\s+\d+\s*(.*)$")


class Reader:
    """Line reader of a child's output with a timeout."""

    def __init__(self, proc):
        self.proc, self.buffer = proc, b""

    def line(self, timeout):
        end = time.time() + timeout
        while b"\n" not in self.buffer:
            left = end - time.time()
            if left <= 0 or not select.select([self.proc.stdout], [], [], left)[0]:
                return None
            chunk = os.read(self.proc.stdout.fileno(), 65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, _, self.buffer = self.buffer.partition(b"\n")
        return line.decode(errors="replace").rstrip("\r")


def run_positions(args):
    """Runs the engine (UCI) on the positions and writes one log per position."""
    os.makedirs(args.log, exist_ok=True)
    fens = []
    with open(args.positions) as f:
        for line in f:
            fields = line.split()
            if len(fields) >= 4:
                fens.append(" ".join(fields[:4]) + " 0 1")
    engine = os.path.abspath(args.engine)
    logs = []
    for n, fen in enumerate(fens[: args.count], 1):
        path = os.path.join(args.log, f"position{n:03d}.log")
        proc = subprocess.Popen([engine], cwd=os.path.dirname(engine), stdin=subprocess.PIPE,
                                stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        reader, start = Reader(proc), time.time()
        with open(path, "w") as log:
            def send(text):
                log.write(f"{time.time() - start:.3f} > {text}\n")
                proc.stdin.write((text + "\n").encode())
                proc.stdin.flush()

            def wait_for(prefix, timeout):
                while True:
                    line = reader.line(timeout)
                    if line is None:
                        return False
                    log.write(f"{time.time() - start:.3f} < {line}\n")
                    if line.startswith(prefix):
                        return True

            send("uci")
            wait_for("uciok", 10)
            send("isready")
            wait_for("readyok", 10)
            send(f"position fen {fen}")
            send(f"go movetime {args.movetime}")
            if not wait_for("bestmove", args.movetime / 1000 + 30):
                print(f"{path}: no bestmove", file=sys.stderr)
            send("quit")
        proc.wait(10)
        logs.append(path)
    return logs


def log_files(names, only):
    for name in names:
        if os.path.isdir(name):
            for entry in sorted(os.listdir(name)):
                if entry.endswith(".log") and (not only or only.lower() in entry.lower()):
                    yield os.path.join(name, entry)
        else:
            yield name


def read_log(path):
    """(direction, text) pairs of a protocol log."""
    with open(path, errors="replace") as f:
        for raw in f:
            parts = raw.rstrip("\n").split(" ", 2)
            if len(parts) == 3 and parts[1] in "<>#!":
                yield parts[1], parts[2]


class Findings:
    def __init__(self):
        self.moves = self.mismatches = 0
        self.claims = {}  # (position command, moves to mate) -> where it was seen

    def move(self, where, played, last):
        self.moves += 1
        first = last[1] if last else None
        if first != played:
            self.mismatches += 1
            print(f"{where}: played {played}, last line {last[0] if last else '(none)'!r}")

    def mate(self, where, position, mate, line_move):
        # A mate against the engine is checked after the line's first move, with the other side to
        # move: it mates in as many moves.
        if mate < 0:
            if not line_move:
                return
            position = position + (" moves " if " moves " not in position else " ") + line_move
            mate = -mate
        self.claims.setdefault((position, mate), where)


def uci_position(text):
    return text[len("position "):].strip()


def check_uci(path, lines, found):
    position, last = None, None
    for direction, text in lines:
        if direction == ">" and text.startswith("position "):
            position = uci_position(text)
        elif direction == ">" and text.startswith("go"):
            last = None
        elif direction == "<" and text.startswith("info ") and " pv " in text:
            words = text.split()
            first = words[words.index("pv") + 1] if words.index("pv") + 1 < len(words) else None
            last = (text, first)
            bound = "lowerbound" in words or "upperbound" in words
            if "mate" in words and not bound and position:
                found.mate(f"{path}: {text}", position, int(words[words.index("mate") + 1]), first)
        elif direction == "<" and text.startswith("bestmove "):
            found.move(f"{path}: position {position}", text.split()[1], last)
            last = None


def check_xboard(path, lines, found):
    start, moves, last, searching = "startpos", [], None, False

    def position():
        return (f"fen {start}" if start != "startpos" else "startpos") + (" moves " + " ".join(moves) if moves else "")

    for direction, text in lines:
        if direction == ">":
            words = text.split()
            if not words:
                continue
            if words[0] == "new":
                start, moves = "startpos", []
            elif words[0] == "setboard":
                start, moves = text[len("setboard "):].strip(), []
            elif words[0] == "usermove" and len(words) > 1:
                moves.append(words[1].lower())
                searching, last = True, None
            elif MOVE.match(words[0]):
                moves.append(words[0].lower())
                searching, last = True, None
            elif words[0] == "go":
                searching, last = True, None
        elif direction == "<":
            m = XBOARD_THINKING.match(text)
            if m and searching:
                pv = m.group(3).split()
                last = (text, pv[0].lower() if pv else None)
                score = int(m.group(2))
                if abs(score) >= 100000:
                    mate = score - 100000 if score > 0 else score + 100000
                    found.mate(f"{path}: {text}", position(), mate, last[1])
            elif text.startswith("move "):
                played = text.split()[1].lower()
                found.move(f"{path}: after {position()}", played, last)
                moves.append(played)
                searching, last = False, None


def confirm_mates(found, stockfish, seconds):
    if not found.claims:
        return 0, 0
    proc = subprocess.Popen([stockfish], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                            stderr=subprocess.DEVNULL)
    reader = Reader(proc)

    def send(text):
        proc.stdin.write((text + "\n").encode())
        proc.stdin.flush()

    def wait_for(prefix, timeout):
        lines = []
        while True:
            line = reader.line(timeout)
            if line is None:
                return lines, False
            lines.append(line)
            if line.startswith(prefix):
                return lines, True

    send("uci")
    wait_for("uciok", 10)
    confirmed = 0
    for (position, mate), where in sorted(found.claims.items()):
        send("ucinewgame")
        send(f"position {position}")
        send(f"go mate {mate}")
        lines, done = wait_for("bestmove", seconds)
        if not done:
            send("stop")
            lines += wait_for("bestmove", 10)[0]
        best = None
        for line in lines:
            words = line.split()
            if line.startswith("info ") and "mate" in words and "lowerbound" not in words and "upperbound" not in words:
                best = int(words[words.index("mate") + 1])
        if best is not None and 0 < best <= mate:
            confirmed += 1
        else:
            print(f"{where}: mate in {mate} from {position} not confirmed (stockfish: "
                  f"{'mate ' + str(best) if best is not None else 'no mate'}{'' if done else ', stopped'})")
    send("quit")
    proc.wait(10)
    return confirmed, len(found.claims)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("logs", nargs="*", help="protocol logs, or folders of them")
    parser.add_argument("--positions", help="EPD or FEN lines to run the engine on first (UCI)")
    parser.add_argument("--count", type=int, default=25)
    parser.add_argument("--movetime", type=int, default=1000)
    parser.add_argument("--engine", default=os.path.join(os.path.dirname(__file__), "..", "build", "torvane"))
    parser.add_argument("--log", help="folder for the logs of --positions")
    parser.add_argument("--only", help="in folders, only the logs whose name holds this (the engine's name)")
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--mate-time", type=float, default=60, help="seconds Stockfish gets for each mate")
    args = parser.parse_args()
    names = list(args.logs)
    if args.positions:
        if not args.log:
            parser.error("--positions needs --log DIR")
        names += run_positions(args)
    if not names:
        parser.error("no logs")

    found = Findings()
    for path in log_files(names, args.only):
        lines = list(read_log(path))
        sent = [text for direction, text in lines if direction == ">"]
        if any(text == "uci" for text in sent):
            check_uci(path, lines, found)
        elif any(text == "xboard" or text.startswith("protover") for text in sent):
            check_xboard(path, lines, found)
    confirmed, claims = confirm_mates(found, args.stockfish, args.mate_time)
    print(f"moves: {found.moves - found.mismatches} of {found.moves} with the last line's first move played; "
          f"mates: {confirmed} of {claims} confirmed by Stockfish")
    return 0 if found.mismatches == 0 and confirmed == claims else 1


if __name__ == "__main__":
    sys.exit(main())
