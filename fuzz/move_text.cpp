// parseMoveText, formatMoveCoord and appendSan. The input is a FEN line, then the move text on the
// next line (without a line break the whole input is move text for the initial position). The
// parse must only upper-case the text, its move must survive formatting and parsing again, and
// SAN must be written for every legal move without running past its buffer.
#include <cctype>
#include <cstring>
#include <string>

#include "notation/fen.h"
#include "notation/move_text.h"
#include "support/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    ScopedGame fresh;
    Game &game = fresh.game;
    std::string text = inputText(data, size);
    const size_t lineEnd = text.find('\n');
    if (lineEnd != std::string::npos) {
        const std::string fen = text.substr(0, lineEnd);
        text.erase(0, lineEnd + 1);
        if (readFen(game, exactCopy(fen).get()) != 0) {
            newGame(game);
            refreshLegalMoves(game);
        }
    }

    std::unique_ptr<char[]> parsed = exactCopy(text);
    const Move move = parseMoveText(parsed.get(), game.sideToMove);
    for (size_t i = 0; i <= text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : text[i];
        if (parsed[i] != expected) fuzzFail("parseMoveText changed more than the case of a-z");
    }
    if ((move.code() & ~0x7FFF) != 0) fuzzFail("parsed move has bits above the kind");

    if (move != NO_MOVE) {
        char coord[6];
        std::memset(coord, 0x7F, sizeof coord);
        formatMoveCoord(move, coord);
        if (std::memchr(coord, 0, sizeof coord) == nullptr) fuzzFail("coordinate text not ended within 6 bytes");
        const Move again = parseMoveText(coord, game.sideToMove);
        const int kind = moveKind(move);
        if (!sameSquares(again, move)) fuzzFail("formatted move parses to other squares");
        if (isPromotion(move) && again != move) fuzzFail("formatted promotion parses to another kind");
        if (!isPromotion(move) && kind != MOVE_CASTLE_KINGSIDE && kind != MOVE_CASTLE_QUEENSIDE &&
            kind != MOVE_EN_PASSANT && again != move)
            fuzzFail("formatted move parses to another move");

        std::string san;
        appendSan(san, move, game.legalMoves, game.workPosition);
        char small[8] = "";
        appendSan(small, sizeof small, move, game.legalMoves, game.workPosition);
        if (std::memchr(small, 0, sizeof small) == nullptr) fuzzFail("SAN buffer not ended within its capacity");
        if (!san.empty() && san.back() != ' ') fuzzFail("SAN not followed by a blank");

        const int status = playMove(game, move);
        if (status == MOVE_INTERNAL_ERROR) fuzzFail("playMove internal error on a parsed move");
        checkBoardConsistent(game, "after playing the parsed move");
    }

    // SAN for every legal move: a known piece letter or file first, nothing empty.
    for (int i = 0; i < MAX_MOVES && !isListEnd(game.legalMoves[i]); ++i) {
        if (isMarkedIllegal(game.legalMoves[i])) continue;
        std::string san;
        appendSan(san, game.legalMoves[i].move, game.legalMoves, game.workPosition);
        if (san.size() < 3 || san.size() > 9) fuzzFail("SAN of a legal move has an odd length");
        if (std::strchr("KQRBNOabcdefgh", san[0]) == nullptr) fuzzFail("SAN of a legal move starts oddly");
    }
    return 0;
}
