/*
 * Joins the words in one pass, choosing each separator from the word's position.
 */
#include "convert/alternatives_text.h"

std::string Alternatives(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 0; i < words.size(); ++i) {
        text += i == 0 ? "" : i + 1 == words.size() ? " or " : ", ";
        text += words[i];
    }
    return text;
}
