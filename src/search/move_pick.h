// The selection step of the move loops: the first entry of a list's remaining part whose ordering
// score (the high half) is the largest, brought to the front of that part. Ties go to the earlier
// entry, so the order is exactly that of a plain scan.
#pragma once

#include <cstdint>

#include "board/position.h"

#if defined(__SSE4_1__)
#include <smmintrin.h>
#endif

// The first entry of [from, end) with the largest score half; from < end.
inline ScoredMove *firstBestEntry(ScoredMove *from, ScoredMove *end) {
    uint32_t best = 0;
    ScoredMove *at = from;
#if defined(__SSE4_1__)
    if (end - from >= 8) {
        // The largest score four lanes at a time, then the first entry that holds it.
        __m128i top = _mm_setzero_si128();
        for (; end - at >= 4; at += 4)
            top = _mm_max_epu32(top, _mm_srli_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(at)), 16));
        top = _mm_max_epu32(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(1, 0, 3, 2)));
        top = _mm_max_epu32(top, _mm_shuffle_epi32(top, _MM_SHUFFLE(2, 3, 0, 1)));
        best = static_cast<uint32_t>(_mm_cvtsi128_si32(top));
        for (; at < end; ++at)
            if (orderKey(*at) > best) best = orderKey(*at);
        for (ScoredMove *m = from;; ++m)
            if (orderKey(*m) == best) return m;
    }
#endif
    ScoredMove *pick = from;
    best = orderKey(*from);
    for (at = from + 1; at < end; ++at)
        if (orderKey(*at) > best) {
            best = orderKey(*at);
            pick = at;
        }
    return pick;
}

// Swaps the best entry of [next, end) to next and returns it.
inline ScoredMove pickBestEntry(ScoredMove *next, ScoredMove *end) {
    ScoredMove *pick = firstBestEntry(next, end);
    const ScoredMove picked = *pick;
    *pick = *next;
    *next = picked;
    return picked;
}
