// The signals that end a search, one record in the search's context: the front end's stop, the
// clock, the node limit and the driver raise them; the driver and every node read them there.
#pragma once

#include <atomic>
#include <cstdint>

struct StopSignals {
    // The search is to unwind now: a stop, the hard budget, the soft budget when nothing holds it
    // back, the node limit and the driver's own end of the iterations raise it.
    std::atomic<int32_t> abort{0};
    // Non-zero once the soft budget is used up.
    std::atomic<int32_t> softTimeExpired{0};
};
