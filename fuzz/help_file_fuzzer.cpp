// The help-file reader: any bytes read without fault, and every topic of a file written by the
// format's rules found with its title and its text.
//
// The input, split at NUL bytes, is a help file's parts: the text before the first topic, then
// each topic's number (its bytes taken as a number), title and text in turn. The file is
// composed from them; looking up each number gives the first topic of that number, its text
// without the blank lines around it. The raw input is looked up too, as a file of its own.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/common/help_file.h"

namespace {

std::vector<std::string> Parts(std::string_view input) {
    std::vector<std::string> parts;
    while (true) {
        const std::size_t nul = input.find('\0');
        parts.emplace_back(input.substr(0, nul));
        if (nul == std::string_view::npos) return parts;
        input.remove_prefix(nul + 1);
    }
}

// A text's lines as the file holds them: none may begin a topic, and a line's CR before its LF
// is part of the line break.
std::vector<std::string> TextLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t lf = text.find('\n', start);
        std::string line = text.substr(start, lf == std::string::npos ? std::string::npos : lf - start);
        while (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.rfind("@topic ", 0) == 0) line.insert(0, " ");
        lines.push_back(line);
        if (lf == std::string::npos) return lines;
        start = lf + 1;
    }
}

bool IsBlank(const std::string& line) { return line.find_first_not_of(" \t") == std::string::npos; }

std::string Expected(std::vector<std::string> lines) {
    while (!lines.empty() && IsBlank(lines.front())) lines.erase(lines.begin());
    while (!lines.empty() && IsBlank(lines.back())) lines.pop_back();
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    return text;
}

struct Topic {
    unsigned long number;
    std::string title;
    std::string text;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view raw(reinterpret_cast<const char*>(data), size);
    for (const unsigned long number : {0ul, 1ul, 131172ul, 131174ul}) (void)FindHelpTopic(raw, number);

    const std::vector<std::string> parts = Parts(raw);
    std::string file;
    for (const std::string& line : TextLines(parts[0])) file += line + "\n";
    std::vector<Topic> topics;
    for (std::size_t i = 1; i + 2 < parts.size(); i += 3) {
        unsigned long number = 0;
        for (const char c : parts[i]) number = number * 31 + static_cast<unsigned char>(c);
        number %= 1000000;
        std::string title = parts[i + 1];
        for (char& c : title) {
            if (c == '\r' || c == '\n') c = ' ';
        }
        while (!title.empty() && (title.back() == ' ')) title.pop_back();
        const std::vector<std::string> lines = TextLines(parts[i + 2]);
        file += "@topic " + std::to_string(number) + (title.empty() ? "" : " " + title) + "\r\n";
        for (const std::string& line : lines) file += line + "\n";
        topics.push_back({number, title, Expected(lines)});
    }
    for (std::size_t i = 0; i < topics.size(); ++i) {
        bool first = true;
        for (std::size_t j = 0; j < i; ++j) first = first && topics[j].number != topics[i].number;
        if (!first) continue;
        const std::optional<HelpTopic> found = FindHelpTopic(file, topics[i].number);
        FUZZ_CHECK(found.has_value());
        FUZZ_CHECK(found->title == topics[i].title);
        FUZZ_CHECK(found->text == topics[i].text);
    }
    return 0;
}
