#!/usr/bin/env python3
"""A scripted engine for the match runner's tests, over UCI or xboard (whichever the first line asks
for). It plays the moves of a fixed line, whatever side it has, and misbehaves on purpose:

    fake_engine.py LINE [FAULT PLY [SECONDS]]

LINE: "scholar" (1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7#), "repeat" (the knights out and back
twice: a threefold repetition) or "pawns" (pawn steps, legal from any Chess960 start; it plays them
only when set up for Chess960, with a position whose castling field is not empty, and otherwise an
illegal move) or "castle960" (both sides castle short as Chess960 writes it, and expect the
opponent's castling so: an illegal move, or "Illegal move" over xboard, otherwise). FAULT, at the move of ply PLY (0 the first) that it is to play:
illegal (an illegal move), crash (exits), crashonce (exits unless the file "crashed" is in its
folder, which it leaves), silent (answers nothing more), slow (waits SECONDS, then moves), claim (an
xboard claim of "1-0"), resign, garbage (lines no protocol knows before every move, and moves on),
no960 (offers no UCI_Chess960 and no variants), nodone (xboard: done=0 and never done=1), wakelate (xboard: silent at its start, it drops the
first three lines after "xboard", as gnuchess sometimes does), silentonce (xboard: says nothing
at all unless the file "woke" is in its folder, which it leaves), reject (xboard: "Illegal move" to
the opponent's move at PLY). Everything is driven by the lines it reads: it never waits on time
except for "slow"."""
import os
import sys
import time

LINES = {
    "scholar": "e2e4 e7e5 f1c4 b8c6 d1h5 g8f6 h5f7".split(),
    "repeat": "g1f3 g8f6 f3g1 f6g8 g1f3 g8f6 f3g1 f6g8 g1f3 g8f6".split(),
    "pawns": "a2a3 a7a6 b2b3 b7b6 c2c3 c7c6 d2d3 d7d6 g2g3 g7g6 h2h3 h7h6".split(),
    "castle960": "e2e4 e7e5 g1f3 g8f6 f1c4 f8c5 e1h1 e8h8 a2a3 a7a6 b2b3 b7b6".split(),
}
# Chess960 castling as each protocol writes it: UCI's king taking its rook, xboard's O-O.
XBOARD_CASTLING = {"e1h1": "O-O", "e8h8": "O-O"}
# What the engine was told of the variant and of the position's castling rights.
chess960 = {"variant": False, "castling": False}
line = LINES[sys.argv[1]]
fault = sys.argv[2] if len(sys.argv) > 2 else ""
fault_ply = int(sys.argv[3]) if len(sys.argv) > 3 else -1
seconds = float(sys.argv[4]) if len(sys.argv) > 4 else 0.0


def say(text):
    sys.stdout.write(text + "\n")
    sys.stdout.flush()


def silence():
    for _ in sys.stdin:
        pass
    sys.exit(0)


def reply(ply, uci):
    """The answer at ply: a move line, or the fault's behaviour."""
    if fault == "garbage":
        say("this is no protocol line")
        say("\x01\x02 ### bestmove?")
    if ply == fault_ply:
        if fault == "illegal":
            return say(("bestmove " if uci else "move ") + "e2e5")
        if fault == "crash":
            sys.exit(3)
        if fault == "crashonce" and not os.path.exists("crashed"):
            open("crashed", "w").close()
            sys.exit(3)
        if fault == "silent":
            silence()
        if fault == "slow":
            time.sleep(seconds)
        if fault == "claim":
            return say("1-0 {White mates}")
        if fault == "resign":
            return say("resign")
    move = line[ply] if ply < len(line) else "a2a3"
    if sys.argv[1] in ("pawns", "castle960") and not (chess960["variant"] and chess960["castling"]):
        move = "e2e5"
    if not uci:
        move = XBOARD_CASTLING.get(move, move) if sys.argv[1] == "castle960" else move
    if uci:
        say("info depth 3 score cp 12 pv " + move)
        say("bestmove " + move)
    else:
        say("3 12 5 100 " + move)
        say("move " + move)


def introduce():
    say("id name fake")
    say("option name Hash type spin default 1 min 1 max 64")
    if fault != "no960":
        say("option name UCI_Chess960 type check default false")
    say("uciok")


def uci():
    ply = 0
    for text in sys.stdin:
        words = text.split()
        if not words:
            continue
        if words[0] == "uci":
            introduce()
        elif words[:5] == ["setoption", "name", "UCI_Chess960", "value", "true"]:
            chess960["variant"] = True
        elif words[0] == "isready":
            say("readyok")
        elif words[0] == "position":
            ply = len(words) - words.index("moves") - 1 if "moves" in words else 0
            chess960["castling"] = words[1] == "fen" and len(words) > 4 and words[4] != "-"
            played = words[words.index("moves") + 1:] if "moves" in words else []
            if sys.argv[1] == "castle960" and played != line[:len(played)]:
                chess960["variant"] = False
        elif words[0] == "go":
            reply(ply, True)
        elif words[0] == "quit":
            return


def xboard():
    ply, forced, dropped = 0, True, 0
    for text in sys.stdin:
        words = text.split()
        if not words:
            continue
        if fault == "silentonce" and not os.path.exists("woke"):
            open("woke", "w").close()
            silence()
        if fault == "wakelate" and dropped < 3:
            dropped += 1
            continue
        head = words[0]
        if head == "protover":
            if fault == "nodone":
                say("feature done=0")
                say("feature ping=1 setboard=1 usermove=1")
            else:
                variants = "" if fault == "no960" else ' variants="normal,fischerandom"'
                say("feature ping=1 setboard=1 usermove=1 myname=\"fake\"" + variants + " done=1")
        elif head == "ping":
            say("pong " + words[1])
        elif head == "new":
            ply, forced = 0, False
            chess960["variant"] = chess960["castling"] = False
        elif head == "variant":
            chess960["variant"] = words[1:] == ["fischerandom"]
        elif head == "setboard":
            chess960["castling"] = len(words) > 3 and words[3] != "-"
        elif head == "force":
            forced = True
        elif head == "usermove":
            expected = line[ply] if ply < len(line) else words[1]
            if fault == "reject" and ply == fault_ply or \
                    sys.argv[1] == "castle960" and words[1] != XBOARD_CASTLING.get(expected, expected):
                say("Illegal move: " + words[1])
                continue
            ply += 1
            if not forced:
                reply(ply, False)
                ply += 1
        elif head == "go":
            forced = False
            reply(ply, False)
            ply += 1
        elif head == "quit":
            return


first = sys.stdin.readline().split()
if first and first[0] == "uci":
    introduce()
    uci()
else:
    xboard()
