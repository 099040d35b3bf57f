// The transposition table: its entries, its sizes, clears and age, probe and store.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "eval/search_board.h"
#include "platform/shared_word.h"
#include "search/ordering_tables.h"
#include "search/score.h"

// An entry as the search reads and writes it.
struct TTEntry {
    uint32_t check;  // check word of the position key
    uint16_t tag;    // upper half of the key word
    int16_t score;   // mate scores relative to the node that stored them
    Move move;
    uint16_t info;  // bits 0-2 type, 3-8 depth in plies, 9-14 age, 15 principal-variation mark
};

// An entry as the table holds it, shared by every searching thread without a lock: the tag and
// score, the move and info, and the check word stored as the xor of all three. A read that mixes
// the words of two writes then fails the key test instead of answering with another position's
// data.
struct TTSlot {
    uint32_t words[3];
};
static_assert(sizeof(TTSlot) == 12, "an entry is 12 bytes");

inline TTEntry loadEntry(const TTSlot &slot) {
    const uint32_t data = loadSharedWord(slot.words[1]), extra = loadSharedWord(slot.words[2]);
    const uint32_t check = loadSharedWord(slot.words[0]) ^ data ^ extra;
    return TTEntry{check, static_cast<uint16_t>(data), static_cast<int16_t>(data >> 16),
                   Move(static_cast<uint16_t>(extra)), static_cast<uint16_t>(extra >> 16)};
}

inline void storeEntry(TTSlot &slot, const TTEntry &e) {
    const uint32_t data = e.tag | static_cast<uint32_t>(static_cast<uint16_t>(e.score)) << 16;
    const uint32_t extra = static_cast<uint32_t>(e.move.code()) | static_cast<uint32_t>(e.info) << 16;
    storeSharedWord(slot.words[1], data);
    storeSharedWord(slot.words[2], extra);
    storeSharedWord(slot.words[0], e.check ^ data ^ extra);
}

enum TTType : int {
    TT_EMPTY = 0,
    TT_LOWER = 1,  // the score failed high
    TT_UPPER = 2,  // the score failed low
    TT_EXACT = 3,
    TT_MOVE_ONLY = 4,  // a principal-variation hint without score or depth
    TT_TABLEBASE = 5,  // a tablebase or draw value whose mate distance is exact
};
inline constexpr int TT_PV_MARK = 0x8000;

inline int ttType(const TTEntry &e) { return e.info & 7; }
inline int ttDepth(const TTEntry &e) { return (e.info >> 3) & 63; }
inline int ttAge(const TTEntry &e) { return (e.info >> 9) & 63; }

// The entry keeps the second key word whole and the high half of the first, whose low bits
// already chose the slot.
inline constexpr uint16_t keyTag(const uint32_t hashKey[2]) {
    return static_cast<uint16_t>(static_cast<uint32_t>(hashKey[0]) >> 16);
}

inline bool ttMatches(const TTEntry &e, const uint32_t hashKey[2]) {
    return e.check == static_cast<uint32_t>(hashKey[1]) && e.tag == keyTag(hashKey);
}

struct ProbeResult {
    bool answered;  // score answers the node
    int score;
    Move hashMove;  // NO_MOVE for none
    bool nullAllowed;
};

// The table the searching threads share: a power of two of entries, in pairs whose even entry is
// White's to move and odd Black's, and the age of the running search. Whoever owns it sizes it;
// the searches reach it through their context.
class TranspositionTable {
public:
    TranspositionTable() = default;
    TranspositionTable(TranspositionTable &&other) noexcept { swap(other); }
    TranspositionTable &operator=(TranspositionTable &&other) noexcept {
        swap(other);
        return *this;
    }
    ~TranspositionTable();

    // The bytes that a request would get: a power of two of entries, at least 8 (a request below
    // 96 bytes), at most what the machine holds.
    static int64_t bytesFor(int64_t bytes);
    // Sizes the table from a byte count, cleared and at age 0; returns the bytes granted, or -1 when
    // memory ran out (the previous table then stays).
    int64_t resize(int64_t bytes);
    void clear();
    // The age of the next search: entries of the searches before count as older.
    void newSearch() { age_ = age_ == 63 ? 1 : age_ + 1; }
    // The age of a fresh table: after a take-back the entries of the searches before are as good
    // as new.
    void resetAge() { age_ = 0; }
    // Age of the running search, 0 after a clear.
    int32_t age() const { return age_; }
    int64_t entries() const { return entries_; }
    int64_t bytes() const { return entries_ * static_cast<int64_t>(sizeof(TTSlot)); }
    // Per mille of the table's first thousand entries (all of a smaller table) that the running
    // search has written.
    int hashfull() const;

    // The side to move picks the even or odd entry of a pair.
    TTSlot &slotOf(const uint32_t hashKey[2], int side) const {
        uint64_t index = ((static_cast<uint32_t>(hashKey[0]) & mask_) & ~uint64_t{1}) | static_cast<uint64_t>(side);
        return table_[index];
    }
    // What the slot of the key and side holds now, whichever position it belongs to.
    TTEntry entryOf(const uint32_t hashKey[2], int side) const { return loadEntry(slotOf(hashKey, side)); }

    // Probe at a full-width node of the side to move Side, depth in 1/256 ply, window (a, beta).
    template <int Side>
    ProbeResult probe(OrderingTables &ordering, const SearchBoard &b, const NodeState &node, int depth, int a,
                      int beta) const;
    // Stores a node's result: type, score, move (NO_MOVE for none), depth in 1/256 ply, the
    // principal-variation mark (open window) and the node's keys and ply.
    template <int Side>
    void store(int type, int score, Move move, int depth, bool mark, const NodeState &node);
    // Writes a line (at most 60 moves, ended by NO_MOVE) into the table as move hints, from the root.
    void seedPvMoves(int side, const Position &root, const Move *line);

private:
    void swap(TranspositionTable &other) noexcept;

    TTSlot *table_ = nullptr;
    uint64_t mask_ = 0;  // entry count - 1
    int64_t entries_ = 0;
    int32_t age_ = 0;
};

template <int Side>
inline ProbeResult TranspositionTable::probe(OrderingTables &ordering, const SearchBoard &b, const NodeState &node,
                                             int depth, int a, int beta) const {
    ProbeResult r{false, 0, NO_MOVE, true};
    const TTEntry e = entryOf(node.hashKey, Side);
    const int type = ttType(e);
    if (type == TT_EMPTY || !ttMatches(e, node.hashKey)) return r;
    if (e.move != NO_MOVE) {
        int slot = b.board[moveFrom(e.move)];
        bool own = Side == WHITE ? isWhiteSlot(slot) : isBlackSlot(slot);
        if (!own) return r;
    }
    const int plies = depth >> 8, ply = node.searchPly;
    const bool usable = (ttDepth(e) >= plies && (beta - a <= 1 || (e.info & TT_PV_MARK))) || type == TT_TABLEBASE;
    if (usable && type != TT_MOVE_ONLY) {
        int s = e.score;
        int effective = type;
        if (s == -MATE_SCORE) {
            s = ply - MATE_SCORE;
        } else if (type == TT_TABLEBASE) {
            if (s < -MATE_RANGE)
                s += ply;
            else if (s > MATE_RANGE)
                s -= ply;
        } else if (s < -MATE_RANGE) {
            s = -MATE_CLAMP;
            effective = TT_UPPER;
        } else if (s > MATE_RANGE) {
            s = MATE_CLAMP;
            effective = TT_LOWER;
        }
        auto credit = [&] {
            if (e.move == NO_MOVE || isPromotion(e.move) || b.board[moveTo(e.move)] != EMPTY) return;
            creditHistory(ordering, Side, b.pieceKind[b.board[moveFrom(e.move)]], moveTo(e.move), plies);
        };
        switch (effective) {
            case TT_EXACT:
            case TT_TABLEBASE:
                if (s >= beta) credit();
                r.answered = true;
                r.score = s;
                return r;
            case TT_LOWER:
                if (s >= beta) {
                    credit();
                    r.answered = true;
                    r.score = s;
                    return r;
                }
                break;
            case TT_UPPER:
                if (s <= a) {
                    r.answered = true;
                    r.score = s;
                    return r;
                }
                if (s < beta) r.nullAllowed = false;
                break;
            default:
                break;
        }
    }
    r.hashMove = e.move;
    return r;
}

template <int Side>
inline void TranspositionTable::store(int type, int score, Move move, int depth, bool mark, const NodeState &node) {
    TTSlot &slot = slotOf(node.hashKey, Side);
    TTEntry e = loadEntry(slot);
    const int plies = depth >> 8;
    // A deeper entry of the running search keeps its place, except a mere bound of this very
    // position: it did not answer the node, and kept, it would make every later visit search the
    // node again without a record (after a change of the root score, deep endgame searches then
    // grow without end).
    const bool sameBound = ttMatches(e, node.hashKey) && (ttType(e) == TT_LOWER || ttType(e) == TT_UPPER);
    if (ttType(e) != TT_EMPTY && ttDepth(e) > plies && ttAge(e) == age_ && !sameBound) {
        if (ttMatches(e, node.hashKey) && e.move == NO_MOVE) {
            e.move = move;
            storeEntry(slot, e);
        }
        return;
    }
    const uint32_t check = static_cast<uint32_t>(node.hashKey[1]);
    const int ply = node.searchPly;
    int s = score;
    if (s > MATE_RANGE)
        s += ply;
    else if (s < -MATE_RANGE)
        s -= ply;
    const Move keptMove = e.check == check ? e.move : NO_MOVE;
    e.check = check;
    e.tag = keyTag(node.hashKey);
    e.score = static_cast<int16_t>(s);
    e.move = move != NO_MOVE ? move : keptMove;
    e.info = static_cast<uint16_t>(type | (plies & 63) << 3 | (age_ & 63) << 9 | (mark ? TT_PV_MARK : 0));
    storeEntry(slot, e);
}
