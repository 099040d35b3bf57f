/*
 * Replays each game of a PGN file and keeps a few of its quiet positions, labelled with the game's
 * result. After every move past the opening the position is written out as a FEN, loaded into a
 * separate record and tested there by the probe, which compares a quiescence search with the
 * static evaluation. Candidates gather per game and reach the caller's list only once the whole
 * game has replayed, one drawn from each equal stretch of them.
 */
#include "quiet_positions.h"

#include <new>
#include <random>
#include <string>

#include "../book/pgn_reader.h"
#include "../book/san_move.h"
#include "board/move_generator.h"
#include "eval/evaluation.h"
#include "eval/evaluation_preparation.h"
#include "eval/search_board.h"
#include "frontend/engine_tables.h"
#include "notation/fen.h"
#include "position_coefficients.h"
#include "search/quiescence.h"
#include "search/search_context.h"

// The context is declared after the tables and so is destroyed before them, which keeps the
// attached tables alive as long as the context.
QuietnessProbe::QuietnessProbe()
    : tables(std::make_unique<EngineTables>()), context(std::make_unique<SearchContext>()) {
    if (resizeTables(*tables, 0) < 0) throw std::bad_alloc();
    attachTables(*tables, *context);
}
// Defined here and not in the header, where the types the two pointers own are only declared and
// could not be deleted.
QuietnessProbe::~QuietnessProbe() = default;

bool QuietnessProbe::isQuiet(Game &g) {
    const int side = g.sideToMove;
    Position root = g.workPosition;
    // In check is never quiet, and the test comes first because it spares the preparation and the
    // search. The king's slot is 0 for White and 16 for Black.
    if (squareAttacked(root, root.pieceSquare[side == WHITE ? 0 : 16], side ^ 1)) return false;
    // The root as the search driver prepares it.
    SearchContext &ctx = *context;
    // What earlier positions left in the transposition table would steer the search.
    ctx.table->clear();
    computeKeys(root);
    // Preparation fills the state from the root, and the board and node are then taken from the
    // same root, so evaluate and quiescence below start from identical data.
    prepareEvaluation(ctx.eval, root);
    root.searchPly = 0;
    ctx.rootMaterial = root.materialBalance;
    ctx.eval.tables.setRootDrawScore(side, 0);
    ctx.iterationDepth.store(1);
    ctx.extensionPlyLimit = 0;
    fillSearchBoard(ctx.eval.board, root);
    NodeState node = nodeStateOf(root);
    node.searchPly = 1;
    const int stand = evaluate(ctx.eval, side, node);
    // The window is the full range, so the result can be compared with the static score for
    // equality; a narrow window could return a mere bound.
    const int searched = side == WHITE ? quiescence<WHITE>(ctx, NO_MOVE, 0, -32767, 32767, node)
                                       : quiescence<BLACK>(ctx, NO_MOVE, 0, -32767, 32767, node);
    return searched == stand;
}

namespace {

double resultValue(const std::string &result) {
    if (result == "1-0") return 1;
    if (result == "0-1") return 0;
    if (result == "1/2-1/2") return 0.5;
    // Marks a result that is none of the three, such as "*" for an unfinished game; the caller
    // skips on any negative value.
    return -1;
}

}  // namespace

ExtractCounts extractQuietPositions(std::FILE *pgn, const ExtractOptions &options,
                                    std::vector<TuningPosition> &positions) {
    ExtractCounts counts;
    PgnReader reader;
    reader.file = pgn;
    PgnGame game;
    Game g;
    constructGame(g);
    QuietnessProbe probe;
    PositionRecord record;
    while (readPgnGame(reader, game)) {
        ++counts.games;
        const double result = resultValue(game.result);
        if (result < 0 || game.hasFen) {
            ++counts.skippedGames;
            continue;
        }
        newGame(g);
        refreshLegalMoves(g);
        std::vector<TuningPosition> quiet;
        bool legal = true;
        // Moves are matched against the current position, so each must be played even where its
        // position is not a candidate.
        for (size_t ply = 0; ply < game.moves.size(); ++ply) {
            const Move move = matchSanMove(g, game.moves[ply]);
            if (move == NO_MOVE || playMove(g, move) < 0) {
                legal = false;
                break;
            }
            // With skipPlies at 10 the first candidate is the position after the tenth half-move.
            if (int(ply) + 1 < options.skipPlies || g.resultState != 0) continue;
            char text[POSITION_TEXT_SIZE];
            writePositionText(g, text);
            // The board's ranks end in "/"; a FEN's last one does not.
            std::string fen = text;
            const size_t slash = fen.find("/ ");
            if (slash != std::string::npos) fen.erase(slash, 1);
            char counters[32];
            // The move number rises after Black's move: ply 0 gives 1 / 2 + 1 = 1, ply 1 gives 2 /
            // 2 + 1 = 2.
            std::snprintf(counters, sizeof counters, " %d %d", int(g.workPosition.halfmoveClock), int(ply + 1) / 2 + 1);
            fen += counters;
            std::string castled;
            if (g.workPosition.castleKingside[WHITE] == CASTLED) castled += 'K';
            if (g.workPosition.castleQueenside[WHITE] == CASTLED) castled += 'Q';
            if (g.workPosition.castleKingside[BLACK] == CASTLED) castled += 'k';
            if (g.workPosition.castleQueenside[BLACK] == CASTLED) castled += 'q';
            // Quiet as the tuner will see it: set up from its line, whose pieces may sit in other
            // slots than the game's, which the evaluation's patterns tell apart.
            if (!record.load(fen, castled) || !probe.isQuiet(record.game())) continue;
            quiet.push_back({fen, result, castled});
        }
        // One unmatched or refused move drops the game's earlier positions too, as quiet has not
        // yet been copied out.
        if (!legal) {
            ++counts.skippedGames;
            continue;
        }
        // One position from each of perGame equal stretches of the game's quiet positions.
        std::mt19937_64 random(options.seed * 1000003 + uint64_t(counts.games));
        // No more parts than positions, so each stretch holds at least one and the remainder below
        // never divides by zero. Twelve positions in five parts split at 0, 2, 4, 7, 9 and 12.
        // With no quiet position the loop does not run.
        const size_t parts = std::min<size_t>(quiet.size(), size_t(std::max(options.perGame, 0)));
        for (size_t part = 0; part < parts; ++part) {
            const size_t first = quiet.size() * part / parts, last = quiet.size() * (part + 1) / parts;
            const size_t pick = first + random() % (last - first);
            positions.push_back(quiet[pick]);
            ++counts.positions;
        }
    }
    destroyGame(g);
    return counts;
}
