// The running search's figures as its reporter is shown them: its nodes with its helpers', the
// time since it started, and the progress report the nodes make once a second. The driver and the
// nodes both read them, so they live apart from either.
#pragma once

#include <cstdint>

#include "search/search_reporter.h"

struct SearchContext;

// Progress is first reported a second into the search, and every second after.
inline constexpr uint32_t PROGRESS_INTERVAL_MS = 1000;

// The nodes of a search and of its helpers; any thread may ask.
uint64_t searchNodes(const SearchContext &ctx);
// Milliseconds since the search on the context started.
uint32_t elapsedMs(const SearchContext &ctx);
// The running search's figures now.
SearchProgress progressOf(const SearchContext &ctx);
// Tells the context's reporter the figures once a second is up since it last did.
void reportProgressWhenDue(SearchContext &ctx);
