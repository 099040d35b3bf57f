// Random games played through the game's own operations (moves, one- and two-move take-backs as
// undo and remove do, set-ups from the engine's own position text and through the edit dialogue),
// with the game's record compared after every step against the same position set up afresh from
// its text and reached by replaying the line from the last set-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "board/game.h"
#include "board/move_generator.h"
#include "notation/edit_mode.h"
#include "notation/fen.h"
#include "support/chess_terms.h"
#include "support/coordinate_moves.h"

namespace {

std::string positionTextOf(const Game &g) {
    char text[POSITION_TEXT_SIZE];
    writePositionText(g, text);
    return text;
}

std::vector<Move> legalSet(const Game &g) {
    std::vector<Move> moves;
    for (const ScoredMove *entry = g.legalMoves; !isListEnd(*entry); ++entry)
        if (!isMarkedIllegal(*entry)) moves.push_back(entry->move);
    std::sort(moves.begin(), moves.end());
    return moves;
}

// The piece on each square as side and kind: slots may differ between a game and a set-up of its
// position, the pieces may not.
std::vector<int> piecesBySquare(const Position &p) {
    std::vector<int> pieces(64, -1);
    for (int square = 0; square < 64; ++square)
        if (p.board[square] != EMPTY) pieces[square] = sideOfSlot(p.board[square]) * 8 + p.pieceKind[p.board[square]];
    return pieces;
}

bool castlingHeld(CastlingState state) { return state == CASTLING_POSSIBLE; }

// Differences between the game's record and a fresh reference, one line each. With sameSlots the
// reference reached the position by the same moves, so slots and castled states must agree too.
// Not compared: the values, counts, material, pawn files, stage and placement sum of the record,
// which every reader (the search's and the eval command's preparation) recomputes from the kinds
// first; lastMove and searchPly, which the search's root sets. A take-back starts the repetition
// record and the fifty-move clock afresh: with sameClock no take-back came since the set-up, and the
// clock and the claimable draw must be the replay's.
std::string differences(const Game &g, const Game &ref, bool sameSlots, bool sameClock = false) {
    std::ostringstream out;
    const Position &p = g.workPosition, &r = ref.workPosition;
    auto expect = [&out](bool same, const char *what) {
        if (!same) out << what << " differs\n";
    };
    expect(piecesBySquare(p) == piecesBySquare(r), "board");
    for (int slot = 0; slot < 32; ++slot) {
        if (p.pieceSquare[slot] >= 0) expect(p.board[p.pieceSquare[slot]] == slot, "pieceSquare/board link");
    }
    for (int square = 0; square < 64; ++square) {
        if (p.board[square] != EMPTY) expect(p.pieceSquare[p.board[square]] == square, "board/pieceSquare link");
    }
    if (sameSlots) {
        expect(std::equal(p.pieceSquare, p.pieceSquare + 32, r.pieceSquare), "pieceSquare");
        for (int slot = 0; slot < 32; ++slot)
            if (p.pieceSquare[slot] >= 0) expect(p.pieceKind[slot] == r.pieceKind[slot], "pieceKind");
    }
    for (int side = 0; side < 2; ++side) {
        if (sameSlots) {
            expect(p.castleKingside[side] == r.castleKingside[side], "castleKingside");
            expect(p.castleQueenside[side] == r.castleQueenside[side], "castleQueenside");
        } else {
            expect(castlingHeld(p.castleKingside[side]) == castlingHeld(r.castleKingside[side]), "king-side right");
            expect(castlingHeld(p.castleQueenside[side]) == castlingHeld(r.castleQueenside[side]), "queen-side right");
        }
    }
    expect(g.sideToMove == ref.sideToMove, "sideToMove");
    expect(g.epSquare == ref.epSquare, "epSquare");
    expect(legalSet(g) == legalSet(ref), "legal moves");
    expect(p.hashKey[0] == r.hashKey[0] && p.hashKey[1] == r.hashKey[1], "hashKey");
    expect(p.pawnKey[0] == r.pawnKey[0] && p.pawnKey[1] == r.pawnKey[1], "pawnKey");
    expect(g.resultState == ref.resultState, "resultState");
    expect(insufficientMaterial(p) == insufficientMaterial(r), "insufficient material");
    expect(positionTextOf(g) == positionTextOf(ref), "position text");
    if (sameSlots) {
        expect(g.currentPly == ref.currentPly, "currentPly");
        bool sameList = true;
        for (int i = 0; sameList && (!isListEnd(g.legalMoves[i]) || !isListEnd(ref.legalMoves[i])); ++i)
            sameList = g.legalMoves[i] == ref.legalMoves[i];
        expect(sameList, "legal list order");
    }
    if (sameClock) {
        expect(p.halfmoveClock == r.halfmoveClock, "halfmoveClock");
        expect(g.claimableDraw == ref.claimableDraw, "claimableDraw");
    }
    return out.str();
}

// The xboard edit lines that place the position's pieces on a cleared board.
std::string editLines(const Position &p) {
    std::string lines = "#\n";
    for (int side = 0; side < 2; ++side) {
        if (side == BLACK) lines += "c\n";
        for (int square = 0; square < 64; ++square) {
            const int slot = p.board[square];
            if (slot == EMPTY || sideOfSlot(slot) != side) continue;
            lines += PIECE_LETTERS[p.pieceKind[slot]];
            lines += squareName(square) + "\n";
        }
    }
    return lines + ".\n";
}

// How much more often the random games pick a move of each kind than a quiet one.
int weightOf(const Game &g, Move move) {
    if (isPromotion(move)) return 12;
    if (moveKind(move) == MOVE_EN_PASSANT || moveKind(move) == MOVE_CASTLE_KINGSIDE ||
        moveKind(move) == MOVE_CASTLE_QUEENSIDE)
        return 12;
    const int captured = g.workPosition.board[moveTo(move)];
    const int moverKind = g.workPosition.pieceKind[g.workPosition.board[moveFrom(move)]];
    const bool pawn = moverKind == WHITE_PAWN || moverKind == BLACK_PAWN;
    // Double steps give the opponent en-passant captures; king and rook moves give up castling.
    if (pawn && (moveTo(move) - moveFrom(move) == 16 || moveFrom(move) - moveTo(move) == 16)) return 6;
    if (captured == EMPTY) return pawn ? 3 : 1;
    // Promoted pieces stand in pawn slots with an officer's kind.
    const int kind = g.workPosition.pieceKind[captured];
    const bool promoted = (captured & 15) >= FIRST_PAWN_OFFSET && kind != WHITE_PAWN && kind != BLACK_PAWN;
    return promoted ? 20 : 4;
}

Move randomMove(const Game &g, std::mt19937 &random) {
    const std::vector<Move> moves = legalSet(g);
    int total = 0;
    for (Move move : moves) total += weightOf(g, move);
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random);
    for (Move move : moves) {
        pick -= weightOf(g, move);
        if (pick < 0) return move;
    }
    return moves.back();
}

struct Tally {
    int promotions = 0, enPassants = 0, castlings = 0, takeBacks = 0;
};

// Plays one random game from startFen with the seed, checking the record after every step.
void playAndCompare(const char *startFen, unsigned seed, Tally &tally) {
    SCOPED_TRACE(std::string("from ") + startFen + ", seed " + std::to_string(seed));
    std::mt19937 random(seed);
    ScopedGame played, replayed, fresh;
    Game &g = played.game;
    std::string setupText = startFen;
    ASSERT_EQ(readFen(g, setupText.c_str()), 0);
    std::vector<Move> line;  // the moves since the last set-up
    std::vector<std::string> trail;
    bool takenBack = false;  // since the last set-up

    for (int step = 0; step < 2000; ++step) {
        const int roll = std::uniform_int_distribution<int>(0, 99)(random);
        // A finished game, or one down to too little to mate, is mostly taken back or begun again.
        const bool over = legalSet(g).empty() || (insufficientMaterial(g.workPosition) && roll < 60);
        if (roll >= 97 || (over && roll < 10)) {
            setupText = startFen;
            ASSERT_EQ(readFen(g, setupText.c_str()), 0);
            line.clear();
            takenBack = false;
            trail.push_back("new");
        } else if (!over && roll < 70) {
            const Move move = randomMove(g, random);
            tally.promotions += isPromotion(move);
            tally.enPassants += moveKind(move) == MOVE_EN_PASSANT;
            tally.castlings += moveKind(move) == MOVE_CASTLE_KINGSIDE || moveKind(move) == MOVE_CASTLE_QUEENSIDE;
            ASSERT_GE(playMove(g, move), 0) << moveText(move);
            line.push_back(move);
            trail.push_back(moveText(move));
        } else if (roll < 85) {
            // undo
            ASSERT_EQ(takeBack(g), line.empty() ? 1 : 0);
            if (!line.empty()) line.pop_back(), ++tally.takeBacks, takenBack = true;
            trail.push_back("undo");
        } else if (roll < 93) {
            // remove: the first take-back's outcome is not reported
            takeBack(g);
            if (!line.empty()) line.pop_back(), ++tally.takeBacks, takenBack = true;
            ASSERT_EQ(takeBack(g), line.empty() ? 1 : 0);
            if (!line.empty()) line.pop_back(), ++tally.takeBacks;
            trail.push_back("remove");
        } else if (roll < 95) {
            setupText = positionTextOf(g);
            ASSERT_EQ(readFen(g, setupText.c_str()), 0) << setupText;
            line.clear();
            takenBack = false;
            trail.push_back("setboard " + setupText);
        } else {
            // The edit dialogue infers castling and offers no en passant: its own text is the set-up.
            std::FILE *input = std::tmpfile();
            std::fputs(editLines(g.workPosition).c_str(), input);
            std::rewind(input);
            const int side = g.sideToMove;
            const int answer = editPosition(g, side, input);
            std::fclose(input);
            ASSERT_EQ(answer, 0);
            setupText = positionTextOf(g);
            line.clear();
            takenBack = false;
            trail.push_back("edit " + setupText);
        }

        ASSERT_EQ(readFen(replayed.game, setupText.c_str()), 0);
        for (Move move : line) ASSERT_GE(playMove(replayed.game, move), 0) << moveText(move);
        const std::string text = positionTextOf(g);
        ASSERT_EQ(readFen(fresh.game, text.c_str()), 0) << text;

        std::string lastSteps;
        for (size_t i = trail.size() > 8 ? trail.size() - 8 : 0; i < trail.size(); ++i) lastSteps += trail[i] + " ";
        ASSERT_EQ(differences(g, replayed.game, true, !takenBack), "")
            << "against the replay, step " << step << " after: " << lastSteps << "\nset up from " << setupText;
        ASSERT_EQ(differences(g, fresh.game, false), "")
            << "against its own text, step " << step << " after: " << lastSteps << "\n"
            << text;
    }
}

TEST(GameRecordRecomputation, MatchesAFreshSetUpAfterEveryStepOfRandomGames) {
    struct RandomGames {
        const char *startFen;
        unsigned seeds;
    };
    const RandomGames cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3},
        // castling both ways, en passant, promotions with captures
        {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3},
        {"n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - -", 2},
        // a set-up with an en-passant capture to offer again after a take-back to it
        {"4k3/1P6/8/8/2pP4/8/6p1/4K3 b - d3", 2},
        // rooks that promoted pieces may take, and rights they end
        {"r3k2r/1P6/8/8/8/8/6p1/R3K2R w KQkq -", 2},
    };
    Tally tally;
    unsigned seed = 1;
    for (const RandomGames &games : cases) {
        for (unsigned i = 0; i < games.seeds; ++i) playAndCompare(games.startFen, seed++, tally);
        if (HasFatalFailure()) return;
    }
    // The lines must have gone through what a take-back is least sure to restore.
    EXPECT_GT(tally.promotions, 50);
    EXPECT_GT(tally.enPassants, 10);
    EXPECT_GT(tally.castlings, 50);
    EXPECT_GT(tally.takeBacks, 1000);
    std::printf("promotions %d, en passant %d, castling %d, take-backs %d\n", tally.promotions, tally.enPassants,
                tally.castlings, tally.takeBacks);
}

}  // namespace
