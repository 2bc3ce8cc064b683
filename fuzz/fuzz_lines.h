#pragma once

// The fuzz targets' own line splitter, written apart from the editors it judges, so that a fault
// in their line handling cannot hide behind the same fault here.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"

// A file as its lines, each its text and its line break (CR, LF, CRLF or none at the end).
using Lines = std::vector<std::pair<std::string, std::string>>;

inline Lines SplitLines(const std::string& file) {
    Lines lines;
    std::size_t pos = 0;
    while (pos < file.size()) {
        const std::size_t end = file.find_first_of("\r\n", pos);
        if (end == std::string::npos) {
            lines.emplace_back(file.substr(pos), "");
            break;
        }
        const std::size_t breakSize = (file[end] == '\r' && end + 1 < file.size() && file[end + 1] == '\n') ? 2 : 1;
        lines.emplace_back(file.substr(pos, end - pos), file.substr(end, breakSize));
        pos = end + breakSize;
    }
    return lines;
}

// How `after` differs from `before`, line by line, for an editor that changes one line or adds
// lines in one place: the number of lines of each, and how many of `before`'s lines lie between
// the longest beginning and the longest end the two share. A byte-order mark in front of `before`
// must stay in front; a last line without a break that gains one, as lines go after it, is kept.
struct LineChange {
    std::size_t oldLines = 0;
    std::size_t newLines = 0;
    std::size_t changedOld = 0;
};

inline LineChange CompareLines(const std::string& before, const std::string& after) {
    const std::string bom = "\xEF\xBB\xBF";
    const std::size_t skip = before.compare(0, bom.size(), bom) == 0 ? bom.size() : 0;
    FUZZ_CHECK(after.compare(0, skip, before, 0, skip) == 0);
    Lines old = SplitLines(before.substr(skip));
    const Lines now = SplitLines(after.substr(skip));
    FUZZ_CHECK(now.size() >= old.size());
    std::size_t prefix = 0;
    while (prefix < old.size() && old[prefix] == now[prefix]) ++prefix;
    if (prefix + 1 == old.size() && old.back().second.empty() && now.size() > old.size() &&
        now[prefix].first == old.back().first) {
        old.back().second = now[prefix].second;  // the unterminated last line got its break
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < old.size() - prefix && old[old.size() - 1 - suffix] == now[now.size() - 1 - suffix]) ++suffix;
    return {old.size(), now.size(), old.size() - prefix - suffix};
}
