/*
 * Looks up a character code in a fixed table sorted by code and returns the Unicode symbol stored
 * beside it. Both public functions go through the same binary search and turn a missing entry into
 * 0. They differ only for symbols above U+FFFF, where the second returns the entry's substitute.
 */
#include "platform/wingdings.h"

#include <algorithm>
#include <iterator>

namespace fs {

namespace {

struct Symbol {
    unsigned char code;
    char32_t symbol;
    char16_t inBmp;  // where `symbol` lies outside the BMP: a near symbol inside it, or 0
};

// In code order.
constexpr Symbol kSymbols[] = {
    {33, U'\u270F', 0},  {34, U'\u2702', 0},  {35, U'\u2701', 0},  {40, U'\U0001F57F', u'\u260E'},  // telephone
    {41, U'\u2706', 0},  {42, U'\u2709', 0},  {54, U'\u231B', 0},  {55, U'\u2328', 0},
    {58, U'\U0001F5B3', u'\u2328'},  // desktop computer: a keyboard
    {60, U'\U0001F4BE', 0},  {62, U'\u2707', 0},  {63, U'\u270D', 0},  {65, U'\u270C', 0},
    {67, U'\U0001F44D', 0},  {68, U'\U0001F44E', 0},  {69, U'\u261C', 0},  {70, U'\u261E', 0},
    {71, U'\u261D', 0},  {72, U'\u261F', 0},  {74, U'\u263A', 0},  {75, U'\U0001F610', 0},
    {76, U'\u2639', 0},  {78, U'\u2620', 0},  {82, U'\u263C', 0},  {84, U'\u2744', 0},
    {88, U'\u2720', 0},  {91, U'\u262F', 0},  {94, U'\u2648', 0},  {95, U'\u2649', 0},
    {96, U'\u264A', 0},  {97, U'\u264B', 0},  {98, U'\u264C', 0},  {99, U'\u264D', 0},
    {100, U'\u264E', 0}, {101, U'\u264F', 0}, {102, U'\u2650', 0}, {103, U'\u2651', 0},
    {104, U'\u2652', 0}, {105, U'\u2653', 0}, {108, U'\u25CF', 0}, {110, U'\u25A0', 0},
    {111, U'\u25A1', 0}, {117, U'\u25C6', 0}, {158, U'\u00B7', 0}, {159, U'\u2022', 0},
    {167, U'\u25AA', 0}, {168, U'\u25FB', 0}, {171, U'\u2605', 0}, {251, U'\u2718', 0},
    {252, U'\u2714', 0},
};

// The search needs the table in ascending order, so a new entry must go in at its place. Code 36
// stops at the entry for 40, the first not below it, and the equality test turns that into
// nullptr; 255 runs to the end.
const Symbol* find(unsigned char code) {
    const auto it = std::lower_bound(std::begin(kSymbols), std::end(kSymbols), code,
                                     [](const Symbol& s, unsigned char c) { return s.code < c; });
    return it != std::end(kSymbols) && it->code == code ? it : nullptr;
}

}  // namespace

char32_t wingdingsSymbol(unsigned char code) {
    const Symbol* s = find(code);
    return s ? s->symbol : 0;
}

// Code 252 fits one unit and comes back as U+2714, 40 is replaced by U+260E, and 60 gives 0
// because its entry has no substitute.
char16_t wingdingsSymbolInBmp(unsigned char code) {
    const Symbol* s = find(code);
    if (!s) return 0;
    return s->symbol <= 0xFFFF ? static_cast<char16_t>(s->symbol) : s->inBmp;
}

}  // namespace fs
