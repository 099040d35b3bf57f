#!/usr/bin/env python3
"""Reads the match runner's protocol logs of one engine and prints its slowest reply and its largest
reply against the cap of its budget, min(C/20 + I, C/2) with C the clock and I the increment the
interface gave for that move (for a control of moves, C/m + I with m the moves to go, halved at most).

Usage: reply-times.py LOGDIR NAME"""
import glob
import re
import sys

logdir, name = sys.argv[1], sys.argv[2]
slowest = (0.0, 0.0, "")
worst = (0.0, 0.0, 0.0, "")
replies = 0
for path in sorted(glob.glob(f"{logdir}/*-{name}.log")):
    start = None
    cap = None
    clock = {"w": 0.0, "b": 0.0}
    inc = 0.0
    tomove = "w"
    for line in open(path, encoding="utf-8", errors="replace"):
        m = re.match(r"([\d.]+) ([<>#!]) (.*)", line.rstrip("\n"))
        if not m:
            continue
        t, way, text = float(m.group(1)), m.group(2), m.group(3)
        if way == ">":
            if text.startswith("position "):
                fen = re.search(r"fen \S+ ([wb])", text)
                moves = text.split(" moves ")[1].split() if " moves " in text else []
                first = fen.group(1) if fen else "w"
                tomove = first if len(moves) % 2 == 0 else ("b" if first == "w" else "w")
            g = re.match(r"go (.*)", text)
            if g and "ponder" not in text and "infinite" not in text:
                f = dict(re.findall(r"(\w+) (-?\d+)", g.group(1)))
                if "wtime" in f:
                    c = float(f.get(tomove + "time", 0))
                    i = float(f.get(tomove + "inc", 0))
                    mtg = float(f.get("movestogo", 0))
                    cap = min(c / mtg + i, c / 2) if mtg else min(c / 20 + i, c / 2)
                elif "movetime" in f:
                    cap = float(f["movetime"])
                start = t
            elif text.startswith("time "):
                clock["own"] = float(text.split()[1]) * 10
            elif text.startswith("level "):
                parts = text.split()
                inc = float(parts[3]) * 1000 if len(parts) > 3 else 0.0
                moves = int(parts[1])
                clock["moves"] = moves
            elif (text == "go" or re.fullmatch(r"(usermove )?[a-h][1-8][a-h][1-8][qrbn]?", text)) and "own" in clock:
                c = clock["own"]
                cap = min(c / 20 + inc, c / 2)
                start = t
        elif way == "<" and start is not None and (text.startswith("bestmove") or text.startswith("move ")):
            spent = (t - start) * 1000
            replies += 1
            if spent > slowest[0]:
                slowest = (spent, cap or 0.0, path)
            if cap and spent / cap > worst[0]:
                worst = (spent / cap, spent, cap, path)
            start = None
print(f"reply-times: {replies} replies; slowest {slowest[0]:.0f} ms (cap {slowest[1]:.0f} ms); "
      f"largest against its cap {worst[1]:.0f} ms of {worst[2]:.0f} ms ({worst[0]:.2f})")
