/*
 * Turns a move status into the line of text an interface shows for it and sends that through the
 * engine's free text. claimResult prints by way of reportResult, then may set the flag on the game
 * that makes goCommand return without searching.
 */
#include "frontend/result_report.h"

#include "board/game.h"
#include "frontend/game_log.h"
#include "platform/free_text.h"

void reportResult(Engine &engine, int status, const char *text) {
    // Under UCI (a move typed by hand) these are text lines too: the protocol has no result line.
    switch (status) {
        case MOVE_INTERNAL_ERROR:
            engine.freeText.printf("%s (error): %s", "Illegal move", text);
            break;
        case MOVE_NOT_LEGAL:
            engine.freeText.printf("%s: %s", "Illegal move", text);
            break;
        case MOVE_NEEDS_PROMOTION:
            engine.freeText.printf("%s (promote?): %s", "Illegal move", text);
            break;
        case MOVE_CHECKMATE:
            // The side to move is the one that has been mated, so Black to move means White won.
            engine.freeText.print(engine.game.sideToMove == BLACK ? "1-0 {White mates}" : "0-1 {Black mates}");
            break;
        case MOVE_STALEMATE:
            engine.freeText.print("1/2-1/2 {Stalemate}");
            break;
        case MOVE_REPETITION:
            engine.freeText.print("1/2-1/2 {Triple repetition}");
            break;
        case MOVE_FIFTY_MOVES:
            engine.freeText.print("1/2-1/2 {50 moves rule}");
            break;
        case MOVE_INSUFFICIENT_MATERIAL:
            engine.freeText.print("1/2-1/2 {Insufficient material}");
            break;
        case MOVE_RESIGN:
            engine.freeText.print("resign");
            break;
        default:
            break;
    }
    // A status that prints nothing still flushes the log, unless it is 0.
    if (status != 0) flushGameLog(engine.log);
}

void claimResult(Engine &engine, int status, const char *text) {
    reportResult(engine, status, text);
    // goCommand tests the flag under this same pair of conditions.
    if (!engine.uciMode.load() && !engine.analyzeMode.load()) engine.game.resultClaimed = true;
}
