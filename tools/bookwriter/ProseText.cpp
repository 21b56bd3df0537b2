/*
 * Draws words from a fixed list with a seeded linear congruential generator until the text reaches
 * the asked length, then cuts it there, even inside a word. Each draw moves the shared state, so
 * adding or reordering a call to next changes the text that follows for a given seed.
 */
#include "tools/bookwriter/ProseText.h"

std::string ProseText(std::size_t length, u32 seed)
{
    static const char* const kWords[] = {"the", "reader", "turned", "a", "page", "of", "her", "old", "book",
        "and", "found", "letter", "written", "in", "faded", "ink", "by", "someone", "who", "had", "loved",
        "sea", "ships", "harbour", "morning", "light", "across", "quiet", "town", "was", "still", "asleep",
        "when", "she", "walked", "down", "to", "water", "with", "it", "Captain", "Marlow", "said", "nothing"};
    const std::size_t wordCount = sizeof kWords / sizeof kWords[0];
    std::string text;
    text.reserve(length + 16);
    u32 state = seed * 2654435761u + 12345u;
    auto next = [&]() {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat in short cycles, so they are dropped.
        return state >> 8;
    };
    std::size_t sentence = 0;
    while (text.size() < length) {
        std::string word = kWords[next() % wordCount];
        if (sentence == 0 && word[0] >= 'a')
            word[0] = char(word[0] - 'a' + 'A');
        text += word;
        ++sentence;
        // The seventh word is the first that can end a sentence.
        if (sentence > 6 && next() % 5 == 0) {
            text += next() % 7 == 0 ? ".\n" : ". ";
            sentence = 0;
        } else if (next() % 11 == 0) {
            text += ", ";
        } else {
            text += ' ';
        }
    }
    text.resize(length);
    return text;
}
