// The fixed searches that measure the engine, shared by torvane-bench and the engine's own "bench"
// argument. Each makes its own game and tables, prints its lines on standard output and returns the
// exit status: 0, or 2 after a message on standard error.
#pragma once

inline constexpr int BENCH_DEPTH = 8;
inline constexpr int MAX_BENCH_DEPTH = 59;
inline constexpr int THREADS_CHECK_DEPTH = 12;

// The bench: 30 fixed positions to the depth, each with a freshly cleared 64 MiB table. The node
// count is deterministic: it is the signature of the search. Ends with "Nodes searched: N",
// "Time (ms): T", "Nodes/second: M" and "N nodes M nps", the last line as test farms read it.
int runBench(int depth);

// The five middle-game positions of the speed check, each searched for the seconds with a freshly
// cleared 64 MiB table: nodes per second per position and over all five, by the clock and by
// processor time.
int runSpeedCheck(int seconds);

// The same five positions to the depth on the threads: the time each took, and the total.
int runThreadsCheck(int threads, int depth);
