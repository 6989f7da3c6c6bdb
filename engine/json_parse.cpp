/*
 * Words the size and depth refusals in one place, so ParseJson and the pull parsers report the
 * shared limits alike.
 */
#include "engine/json_parse.h"

namespace Engine {

std::string JsonTooLargeReason(std::size_t size) {
    return "the text is " + std::to_string(size) + " bytes, more than the " + std::to_string(kJsonMaxBytes) +
           " the game reads";
}

std::string JsonTooDeepReason() {
    return "arrays and objects are nested deeper than " + std::to_string(kJsonMaxDepth) + " levels";
}

}  // namespace Engine
