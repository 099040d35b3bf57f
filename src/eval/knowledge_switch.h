// A switch that leaves the evaluation's knowledge groups (pawn structure, piece patterns, king safety,
// mobility, pawnless endings) out of the sum, so that the engine can be matched against itself
// without them. Set the environment variable TORVANE_NO_EVAL_KNOWLEDGE to a non-empty value other
// than "0" before starting the engine.
#pragma once

extern bool evaluationKnowledgeOn;
