#pragma once

// The list of a drop-down combo box as Windows keeps it: where CB_ADDSTRING puts each entry of a
// sorted (CBS_SORT) and an unsorted list, and what CB_FINDSTRING (the first entry that begins
// with the text) and CB_FINDSTRINGEXACT find. Shared by the unit test of our list and by the
// Wine check, which fills a real combo box the same way (ANSI code page 1252).

#include <optional>
#include <string>
#include <vector>

// The setup dialog's viewer presets, in the order the dialog adds them.
inline const std::vector<std::string> kComboPresets = {"Wordpad.exe", "Notepad.exe", "Write.exe"};

// Entries that show the sort order: it is not byte order.
inline const std::vector<std::string> kComboSortSample = {
    "coop", "co-op", "cob", "Co_x", "_a", "10", "9", "1", "Z", "a", "abc", "ABC", "a b", "ab", "it's", "its", "f", "abc",
};

struct ComboFill {
    // What each CB_ADDSTRING returned: the index the entry went to.
    std::vector<int> indices;
    // The list at the end.
    std::vector<std::string> list;
};

struct ComboFillRow {
    const char* name;
    bool sorted;
    std::vector<std::string> added;
    ComboFill windows;
    // What our list does where it knowingly differs.
    std::optional<ComboFill> korvlink = std::nullopt;
};

inline const std::vector<ComboFillRow> kComboFillRows = {
    {"sorted", true, kComboPresets, {{0, 0, 2}, {"Notepad.exe", "Wordpad.exe", "Write.exe"}}},
    {"unsorted: in the order added", false, kComboPresets, {{0, 1, 2}, kComboPresets}},
    // Letter case is ignored, '-' and '\'' count only between texts otherwise equal; punctuation
    // sorts before digits, digits before letters, and "10" before "9". An entry equal to one
    // ignoring case goes in front of it: "ABC" takes the place of "abc", the second "abc" goes
    // between the two.
    {"the sort order",
     true,
     kComboSortSample,
     {{0, 1, 0, 0, 0, 1, 2, 1, 8, 4, 5, 5, 5, 6, 13, 13, 13, 8},
      {"_a", "1", "10", "9", "a", "a b", "ab", "ABC", "abc", "abc", "Co_x", "cob", "coop", "co-op", "f", "its", "it's",
       "Z"}}},
    // Our list compares bytes: a name outside ASCII (UTF-8 on Linux) sorts after the ASCII
    // letters, where Windows sorts a letter of its code page with its base letter.
    {"a letter outside ASCII", true, {"f", "\xE9", "cob", "Z"}, {{0, 0, 0, 3}, {"cob", "\xE9", "f", "Z"}},
     ComboFill{{0, 1, 0, 2}, {"cob", "f", "Z", "\xE9"}}},
};

// What the two searches find in a list filled with `added`, sorted or not, starting after
// `startAfter` (-1: from the first entry) and going round to it; -1 for nothing.
struct ComboFindRow {
    std::vector<std::string> added;
    bool sorted;
    std::string text;
    int startAfter;
    int prefix, exact;
};

inline const std::vector<ComboFindRow> kComboFindRows = {
    // Sorted: Notepad.exe, Wordpad.exe, Write.exe.
    {kComboPresets, true, "notepad.exe", -1, 0, 0},
    {kComboPresets, true, "Word", -1, 1, -1},
    {kComboPresets, true, "", -1, -1, -1},
    {kComboPresets, true, "Notepad.exe /p", -1, -1, -1},  // the text must begin the entry, not the reverse
    {kComboPresets, true, "w", -1, 1, -1},
    {kComboPresets, true, "W", -1, 1, -1},
    {kComboPresets, true, "wr", -1, 2, -1},
    {kComboPresets, true, "note", -1, 0, -1},
    {kComboPresets, true, "notepad.exe ", -1, -1, -1},  // blanks are not trimmed
    {kComboPresets, true, " notepad.exe", -1, -1, -1},
    {kComboPresets, true, "w", 1, 2, -1},
    {kComboPresets, true, "w", 2, 1, -1},                  // round from the end
    {kComboPresets, true, "notepad.exe", 0, 0, 0},         // round to the entry it started after
    // Unsorted: Wordpad.exe, Notepad.exe, Write.exe.
    {kComboPresets, false, "notepad.exe", -1, 1, 1},
    {kComboPresets, false, "w", -1, 0, -1},
    {kComboPresets, false, "wr", -1, 2, -1},
    {kComboPresets, false, "w", 0, 2, -1},
    {kComboPresets, false, "w", 2, 0, -1},
    // The first entry in list order that matches ignoring case.
    {kComboSortSample, true, "abc", -1, 7, 7},
    {kComboSortSample, true, "ab", -1, 6, 6},
    {kComboSortSample, true, "co", -1, 10, -1},
    {kComboSortSample, true, "coop", -1, 12, 12},
    {kComboSortSample, true, "co-", -1, 13, -1},
    {kComboSortSample, true, "9", -1, 3, 3},
};
