/*
 * Reads the variable once, during static initialisation; unset, empty or exactly "0" keeps the
 * knowledge on.
 */
#include "eval/knowledge_switch.h"

#include <cstdlib>

namespace {

bool knowledgeFromEnvironment() {
    const char *value = std::getenv("TORVANE_NO_EVAL_KNOWLEDGE");
    return value == nullptr || value[0] == 0 || (value[0] == '0' && value[1] == 0);
}

}  // namespace

bool evaluationKnowledgeOn = knowledgeFromEnvironment();
