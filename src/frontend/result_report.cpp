#include "frontend/result_report.h"

#include <cstdio>

#include "board/game.h"
#include "frontend/game_log.h"

void reportResult(Engine &engine, int status, const char *text) {
    switch (status) {
    case MOVE_INTERNAL_ERROR: std::printf("%s (error): %s\n", "Illegal move", text); break;
    case MOVE_NOT_LEGAL: std::printf("%s: %s\n", "Illegal move", text); break;
    case MOVE_NEEDS_PROMOTION: std::printf("%s (promote?): %s\n", "Illegal move", text); break;
    case MOVE_CHECKMATE:
        std::puts(engine.game.sideToMove == BLACK ? "1-0 {White mates}" : "0-1 {Black mates}");
        break;
    case MOVE_STALEMATE: std::puts("1/2-1/2 {Stalemate}"); break;
    case MOVE_REPETITION: std::puts("1/2-1/2 {Triple repetition}"); break;
    case MOVE_FIFTY_MOVES: std::puts("1/2-1/2 {50 moves rule}"); break;
    case MOVE_INSUFFICIENT_MATERIAL: std::puts("1/2-1/2 {Insufficient material}"); break;
    case MOVE_RESIGN: std::puts("resign"); break;
    default: break;
    }
    std::fflush(stdout);
    if (status != 0) flushGameLog(engine.log);
}
