#!/usr/bin/env bash
# Makes the Chess960 perft data of the tests from Debian's Stockfish (UCI_Chess960 on, `go perft N`):
#   tests/data/perft-chess960-starts.txt: the 960 start positions by number (line n+1 is number n),
#     depths 1 to 4;
#   tests/data/perft-chess960-public.txt: positions of the published Chess960 perft table, depths 1 to 6,
#     each count the table gives checked against Stockfish's (the script fails on a difference).
# The start positions are numbered here on their own, apart from the engine's code, so that the test
# that reads the file checks the engine's numbering too.
#
#   bash scripts/make-chess960-perft.sh [STOCKFISH]
set -euo pipefail
cd "$(dirname "$0")/.."
stockfish=${1:-/usr/games/stockfish}
[ -x "$stockfish" ] || { echo "make-chess960-perft: $stockfish not found (package stockfish)" >&2; exit 2; }
python3 - "$stockfish" <<'PY'
import subprocess, sys

engine = subprocess.Popen([sys.argv[1]], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True, bufsize=1)

def send(line):
    engine.stdin.write(line + "\n")
    engine.stdin.flush()

def wait_for(prefix):
    for line in engine.stdout:
        if line.startswith(prefix):
            return line.strip()
    sys.exit("make-chess960-perft: the engine ended")

send("uci")
wait_for("uciok")
send("setoption name UCI_Chess960 value true")
send("setoption name Threads value 1")
send("isready")
wait_for("readyok")

def perft(fen, depth):
    send("position fen " + fen)
    send(f"go perft {depth}")
    return int(wait_for("Nodes searched:").split(":")[1])

def start_rank(number):
    # Scharnagl's numbering: light bishop, dark bishop, queen, knights (the KRN table), then R K R.
    rank = [None] * 8
    n = number
    rank[2 * (n % 4) + 1] = "B"; n //= 4
    rank[2 * (n % 4)] = "B"; n //= 4
    free = [f for f in range(8) if rank[f] is None]
    rank[free[n % 6]] = "Q"; n //= 6
    free = [f for f in range(8) if rank[f] is None]
    knights = [(0, 1), (0, 2), (0, 3), (0, 4), (1, 2), (1, 3), (1, 4), (2, 3), (2, 4), (3, 4)][n]
    for k in knights:
        rank[free[k]] = "N"
    free = [f for f in range(8) if rank[f] is None]
    for f, piece in zip(free, "RKR"):
        rank[f] = piece
    return "".join(rank)

def line(fen, counts):
    return fen + "".join(f" ; D{d} {n}" for d, n in enumerate(counts, 1))

with open("tests/data/perft-chess960-starts.txt", "w") as out:
    out.write("# The 960 Chess960 start positions, line n + 1 holding number n (518 is the usual start), with\n")
    out.write("# Stockfish's perft counts in Chess960 mode. Made by scripts/make-chess960-perft.sh.\n")
    out.write("# Format: FEN ; D1 n ; D2 n ; D3 n ; D4 n\n")
    for number in range(960):
        white = start_rank(number)
        fen = f"{white.lower()}/pppppppp/8/8/8/8/PPPPPPPP/{white} w KQkq - 0 1"
        out.write(line(fen, [perft(fen, d) for d in range(1, 5)]) + "\n")

# Positions of the published Chess960 perft table with the counts it gives (None: not taken from it).
PUBLISHED = [
    ("bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 2 9", [21, 528, 12189, 326672, 8146062, 227689589]),
    ("2nnrbkr/p1qppppp/8/1ppb4/6PP/3PP3/PPP2P2/BQNNRBKR w HEhe - 1 9", [21, 807, 18002, 667366, 16253601, 590751109]),
    ("b1q1rrkb/pppppppp/3nn3/8/P7/1PPP4/4PPPP/BQNNRKRB w GE - 1 9", [20, 479, 10471, 273318, 6417013, 177654692]),
    ("qbbnnrkr/2pp2pp/p7/1p2pp2/8/P3PP2/1PPP1KPP/QBBNNR1R w hf - 0 9", [22, 593, 13440, 382958, 9183776, 274103539]),
    ("1nbbnrkr/p1p1ppp1/3p4/1p3P1p/3Pq2P/8/PPP1P1P1/QNBBNRKR w HFhf - 0 9", [28, 1120, 31058, 1171749, 34030312, 1250970898]),
    ("qnbnr1kr/ppp1b1pp/4p3/3p1p2/8/2NPP3/PPP1BPPP/QNB1R1KR w HEhe - 1 9", [29, 899, 26578, 824055, 24851983, 775718317]),
    ("q1bnrkr1/ppppp2p/2n2p2/4b1p1/2NP4/8/PPP1PPPP/QNB1RRKB w ge - 1 9", [None, None, None, None, None, 649209803]),
    ("qbn1brkr/ppp1p1p1/2n4p/3p1p2/P7/6PP/QPPPPP2/1BNNBRKR w HFhf - 0 9", [25, 635, 17054, None, None, 377184252]),
    ("qn1rbbkr/ppp2p1p/1n1pp1p1/8/3P4/P6P/1PP1PPPK/QNNRBB1R w hd - 2 9", [None, None, None, None, 19836606, None]),
    ("1nrbkr1q/1pppp1pp/1n6/p4p2/N1b4P/8/PPPPPPPB/N1RBKR1Q w FCfc - 2 9", [27, 862, 24141, 755171, 22027695, 696353497]),
    ("nrnk1rbb/p1p2ppp/3pq3/Qp2p3/1P1P4/8/P1P1PPPP/NRN1KRBB w fb - 2 9", [28, 873, 25683, 791823, 23868737, 747991356]),
    ("1rbkqbr1/ppp1pppp/1n5n/3p4/3P4/1PP3P1/P3PP1P/NRBKQBNR w HBb - 1 9", [27, 752, 20686, 606783, 16986290, 521817800]),
    ("rknqbbr1/p1pp1pp1/1p4n1/4p2p/4P1P1/6RB/PPPP1P1P/RKNQB2N w Aga - 0 9", [None, None, None, None, None, 507563675]),
]

with open("tests/data/perft-chess960-public.txt", "w") as out:
    out.write("# Positions of the published Chess960 perft table (Shredder-FEN castling fields), with the counts\n")
    out.write("# of Debian's Stockfish in Chess960 mode, which agree with every count the table gives.\n")
    out.write("# Made by scripts/make-chess960-perft.sh.\n")
    out.write("# Format: FEN ; D1 n ; D2 n ; D3 n ; D4 n ; D5 n ; D6 n\n")
    for fen, published in PUBLISHED:
        counts = [perft(fen, d) for d in range(1, 7)]
        for d, (mine, theirs) in enumerate(zip(counts, published), 1):
            if theirs is not None and mine != theirs:
                sys.exit(f"make-chess960-perft: {fen} depth {d}: Stockfish {mine}, the table {theirs}")
        out.write(line(fen, counts) + "\n")

send("quit")
engine.wait()
print("make-chess960-perft: 960 start positions to depth 4, %d published positions to depth 6" % len(PUBLISHED))
PY
