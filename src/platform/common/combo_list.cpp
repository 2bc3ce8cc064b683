/*
 * Keeps a combo box's items, appended in arrival order or, when m_sorted is set, placed by
 * ComboSortsBefore. That comparison first skips '-' and apostrophes and folds ASCII case, ordering
 * by character class and then by byte. It breaks ties on case, then on how many marks a text
 * holds, then on raw bytes. FindPrefix and FindExact share Find, a circular scan that compares
 * ignoring ASCII case only, so marks count there.
 */
#include "platform/common/combo_list.h"

#include <algorithm>
#include <iterator>

#include "platform/common/ascii_case.h"

namespace {

bool IsIgnorable(char c) { return c == '-' || c == '\''; }

// Blanks and punctuation, then digits, then letters, then bytes above 0x7F.
int Rank(char c) {
    // Folding first puts 'A' and 'a' in one rank. Reading the byte unsigned puts UTF-8 and
    // code-page bytes in rank 3 rather than below zero.
    const unsigned char byte = static_cast<unsigned char>(AsciiLower(c));
    if (byte >= 0x80) return 3;
    if (byte >= 'a' && byte <= 'z') return 2;
    if (byte >= '0' && byte <= '9') return 1;
    return 0;
}

std::string Folded(const std::string& text) {
    std::string folded;
    for (char c : text) {
        if (!IsIgnorable(c)) folded += AsciiLower(c);
    }
    return folded;
}

int CompareFolded(const std::string& a, const std::string& b) {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (a[i] == b[i]) continue;
        // The class decides before the byte: "_" (0x5F, rank 0) sorts before "1" (0x31, rank 1)
        // though its byte is larger.
        const int rankA = Rank(a[i]), rankB = Rank(b[i]);
        if (rankA != rankB) return rankA < rankB ? -1 : 1;
        return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[i]) ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    // When one folded text is a prefix of the other, the shorter one sorts first.
    return a.size() < b.size() ? -1 : 1;
}

}  // namespace

bool ComboSortsBefore(const std::string& a, const std::string& b) {
    const std::string foldedA = Folded(a), foldedB = Folded(b);
    if (const int order = CompareFolded(foldedA, foldedB); order != 0) return order < 0;
    // Equal ignoring case and marks: a capital sorts before its small letter ("ABC" < "abc"),
    // then the text with fewer marks comes first ("coop" < "co-op").
    std::string bareA, bareB;
    std::copy_if(a.begin(), a.end(), std::back_inserter(bareA), [](char c) { return !IsIgnorable(c); });
    std::copy_if(b.begin(), b.end(), std::back_inserter(bareB), [](char c) { return !IsIgnorable(c); });
    // Plain byte order puts capitals (0x41-0x5A) before small letters (0x61-0x7A), so "ABC" sorts
    // before "abc".
    if (bareA != bareB) return bareA < bareB;
    const auto marksA = std::count_if(a.begin(), a.end(), IsIgnorable);
    const auto marksB = std::count_if(b.begin(), b.end(), IsIgnorable);
    if (marksA != marksB) return marksA < marksB;
    // Keeps the order strict when marks are equal in number but differ in place: "co-op" against
    // "coo-p" differs at index 2, where '-' (0x2D) is below 'o', so "co-op" is first.
    return a < b;
}

int ComboList::Add(const std::string& text) {
    auto at = m_items.end();
    // Example: adding "ABC" to ["abc", "abd"] stops at "abc", which does not sort before "ABC", so
    // the new item lands at index 0.
    if (m_sorted) {
        // In front of every entry it does not sort after: an equal one ends up behind it.
        at = std::find_if(m_items.begin(), m_items.end(),
                          [&text](const std::string& item) { return !ComboSortsBefore(item, text); });
    }
    // The index returned is the new item's position after insertion.
    at = m_items.insert(at, text);
    return static_cast<int>(at - m_items.begin());
}

template <class Match>
int ComboList::Find(int startAfter, Match match) const {
    const int count = Count();
    if (count == 0) return -1;
    // A startAfter of -1 or past the end starts at index 0. Otherwise the scan begins just after
    // it and wraps, so startAfter itself is checked last: with 3 items and startAfter 1, the order
    // is 2, 0, 1.
    const int first = (startAfter < 0 || startAfter >= count) ? 0 : startAfter + 1;
    for (int step = 0; step < count; ++step) {
        const int index = (first + step) % count;
        if (match(m_items[static_cast<std::size_t>(index)])) return index;
    }
    return -1;
}

int ComboList::FindPrefix(int startAfter, const std::string& text) const {
    // An empty prefix would match every item, so it matches none.
    if (text.empty()) return -1;
    return Find(startAfter, [&text](const std::string& item) { return StartsWithIgnoringAsciiCase(item, text); });
}

int ComboList::FindExact(int startAfter, const std::string& text) const {
    return Find(startAfter, [&text](const std::string& item) { return EqualIgnoringAsciiCase(item, text); });
}
