#include "frontend/result_report.h"

#include "board/game.h"
#include "frontend/game_log.h"
#include "platform/free_text.h"

void reportResult(Engine &engine, int status, const char *text) {
    // Under UCI (a move typed by hand) these are text lines too: the protocol has no result line.
    switch (status) {
        case MOVE_INTERNAL_ERROR:
            printFreeTextf("%s (error): %s", "Illegal move", text);
            break;
        case MOVE_NOT_LEGAL:
            printFreeTextf("%s: %s", "Illegal move", text);
            break;
        case MOVE_NEEDS_PROMOTION:
            printFreeTextf("%s (promote?): %s", "Illegal move", text);
            break;
        case MOVE_CHECKMATE:
            printFreeText(engine.game.sideToMove == BLACK ? "1-0 {White mates}" : "0-1 {Black mates}");
            break;
        case MOVE_STALEMATE:
            printFreeText("1/2-1/2 {Stalemate}");
            break;
        case MOVE_REPETITION:
            printFreeText("1/2-1/2 {Triple repetition}");
            break;
        case MOVE_FIFTY_MOVES:
            printFreeText("1/2-1/2 {50 moves rule}");
            break;
        case MOVE_INSUFFICIENT_MATERIAL:
            printFreeText("1/2-1/2 {Insufficient material}");
            break;
        case MOVE_RESIGN:
            printFreeText("resign");
            break;
        default:
            break;
    }
    if (status != 0) flushGameLog(engine.log);
}
