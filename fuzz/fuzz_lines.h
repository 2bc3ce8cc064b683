#pragma once

// The fuzz targets' own line splitter, written apart from the editors it judges, so that a fault
// in their line handling cannot hide behind the same fault here.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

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
