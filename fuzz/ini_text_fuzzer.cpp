// The INI reader and the line-preserving writer, on any file and any names and values.
//
// For every file, section, key and value: reading never fails, and a write either is refused
// (names that cannot be written) or changes exactly one line or adds its lines in one place,
// leaving every other line, line break included, as it was. The line a write changes is the one
// a read finds the key on, and what that scan finds is what the file's lines, each made an
// object, show. A value that fits one line (no CR, LF or NUL, at most 4095 bytes less the white
// space at its ends) reads back as written less that white space, quotes around it included, and
// writing it again changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_lines.h"
#include "platform/common/ini_text.h"

namespace {

bool CanRoundTrip(const std::string& value) {
    if (value.find_first_of(std::string("\r\n\0", 3)) != std::string::npos) return false;
    return TrimIniSpace(value).size() <= kProfileValueLimit;
}

// `after` is `before` with its one line of the key changed (`inserted` 0), or with `inserted`
// lines added in one place (the last line may gain the line break it lacked when they go at the
// end). A byte-order mark stays in front.
void CheckOtherLinesKept(const std::string& before, const std::string& after, std::size_t inserted) {
    const LineChange change = CompareLines(before, after);
    FUZZ_CHECK(change.newLines == change.oldLines + inserted);
    FUZZ_CHECK(inserted == 0 ? change.changedOld <= 1 : change.changedOld == 0);
}

bool SectionExists(const std::vector<IniLine>& lines, const std::string& section) {
    for (const IniLine& line : lines) {
        if (line.kind == IniLine::Kind::kSection && IniNamesEqual(line.name, section)) return true;
    }
    return false;
}

// The key's line as the file's lines, each made an object, show it: the first line of the key
// before the next section line, after the first section line of the name. Nothing when there
// is none.
const IniLine* KeyLineOf(const std::vector<IniLine>& lines, const std::string& section, const std::string& key) {
    std::size_t i = 0;
    while (i < lines.size() && !(lines[i].kind == IniLine::Kind::kSection && IniNamesEqual(lines[i].name, section))) ++i;
    for (++i; i < lines.size() && lines[i].kind != IniLine::Kind::kSection; ++i) {
        if (lines[i].kind == IniLine::Kind::kKey && IniNamesEqual(lines[i].name, key)) return &lines[i];
    }
    return nullptr;
}

// A name of the file's own, so that writes also hit lines that exist.
std::string NameFromFile(const std::vector<IniLine>& lines, IniLine::Kind kind, std::size_t pick) {
    std::vector<const std::string*> names;
    for (const IniLine& line : lines) {
        if (line.kind == kind) names.push_back(&line.name);
    }
    return names.empty() ? std::string("Setup") : *names[pick % names.size()];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::uint8_t choice = input.ConsumeIntegral<std::uint8_t>();
    std::string section = input.ConsumeRandomLengthString(64);
    std::string key = input.ConsumeRandomLengthString(64);
    const std::string value = input.ConsumeRandomLengthString(kProfileValueLimit + 8);
    const std::string file = input.ConsumeRemainingBytesAsString();

    const std::vector<IniLine> lines = ParseIniLines(file);
    if (choice & 1) section = NameFromFile(lines, IniLine::Kind::kSection, choice >> 2);
    if (choice & 2) key = NameFromFile(lines, IniLine::Kind::kKey, choice >> 2);

    const std::string before = ReadProfileValue(file, section, key, "\x01 default");
    FUZZ_CHECK(before.size() <= kProfileValueLimit);

    // The scan that reads a key and the one a write uses to find its line agree with each other
    // and with the file's lines.
    const IniKeySpot spot = FindIniKey(file, section, key);
    const IniLine* keyLine = KeyLineOf(lines, section, key);
    FUZZ_CHECK(spot.keyFound == (keyLine != nullptr));
    if (keyLine != nullptr) {
        FUZZ_CHECK(spot.valueBegin == keyLine->valueBegin && spot.valueEnd == keyLine->contentEnd);
        FUZZ_CHECK(spot.value == keyLine->value);
    }
    const std::optional<std::string> read = FindIniValue(file, section, key);
    FUZZ_CHECK(read.has_value() == (spot.keyFound && !TrimIniSpace(section).empty()));
    if (read) FUZZ_CHECK(*read == spot.value);
    if (!IsWritableIniName(section, key)) return 0;

    const std::string written = WithIniValue(file, section, key, value);
    std::size_t inserted = 0;
    if (!read) inserted = SectionExists(lines, section) ? 1 : 2;
    CheckOtherLinesKept(file, written, inserted);
    // The line the reader found is the one the write changed, after its '='.
    if (read && written != file) {
        FUZZ_CHECK(written.compare(0, spot.valueBegin, file, 0, spot.valueBegin) == 0);
        FUZZ_CHECK(written.compare(written.size() - (file.size() - spot.valueEnd), std::string::npos, file,
                                   spot.valueEnd) == 0);
    }
    if (CanRoundTrip(value)) {
        FUZZ_CHECK(ReadProfileValue(written, section, key, "\x01 default") == TrimIniSpace(value));
        FUZZ_CHECK(WithIniValue(written, section, key, value) == written);
    }
    return 0;
}
