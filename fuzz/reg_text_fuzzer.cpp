// The REGEDIT4 editor on any file and any data: the default value of the key korvlink writes.
//
// The input is the data (up to a backslash and one more byte, a doubled backslash standing for
// one), then the file. Setting the value changes the one line of the key's default value, or
// adds its lines in one place (the last line may gain the line break it lacked when they go at
// the end), leaving every other line, line break included, as it was; the key then holds the
// data as a .reg string; and setting it again changes nothing.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_lines.h"
#include "platform/common/ini_text.h"
#include "platform/posix/desktop/posix_reg_text.h"

namespace {

constexpr char kKey[] = "HKEY_CLASSES_ROOT\\Unknown\\shell\\open\\command";

// `after` is `before` with at most one line changed, or with lines added in one place. A
// byte-order mark stays in front.
void CheckOtherLinesKept(const std::string& before, const std::string& after) {
    const LineChange change = CompareLines(before, after);
    FUZZ_CHECK(change.newLines == change.oldLines ? change.changedOld <= 1 : change.changedOld == 0);
}

// The text after "@=" of the first such line in the first key of that name, trimmed.
std::string DefaultValueLine(const std::string& file) {
    const std::vector<IniLine> lines = ParseIniLines(file);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind != IniLine::Kind::kSection || !IniNamesEqual(lines[i].name, kKey)) continue;
        for (std::size_t j = i + 1; j < lines.size() && lines[j].kind != IniLine::Kind::kSection; ++j) {
            if (lines[j].kind == IniLine::Kind::kKey && lines[j].name == "@") {
                return std::string(TrimIniSpace(
                    std::string_view(file).substr(lines[j].valueBegin, lines[j].contentEnd - lines[j].valueBegin)));
            }
        }
        break;
    }
    return "<none>";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string value = input.ConsumeRandomLengthString(512);
    const std::string file = input.ConsumeRemainingBytesAsString();

    const std::string written = WithRegDefaultValue(file, kKey, value);
    CheckOtherLinesKept(file, written);
    FUZZ_CHECK(DefaultValueLine(written) == RegStringLiteral(value));
    FUZZ_CHECK(WithRegDefaultValue(written, kKey, value) == written);
    return 0;
}
