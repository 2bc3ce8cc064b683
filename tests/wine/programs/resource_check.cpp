// Checks the resources that KORVLINK.EXE carries against the resource data they are generated
// from, reading the executable as Windows reads it (loaded as a data file): the setup dialog is an
// extended template, its list data (type 240) holds the presets' records, the About box is a plain
// template, the string table, the version resource's strings exactly, and the icon at every size.
//
//   korvlink_resource_check KORVLINK.EXE

#include <cstdint>

#include "ui/resource_ids.h"
#include "ui/resources.h"
#include "windows_test_support.h"

namespace {

// Copies the resource's bytes into a string sized by SizeofResource. It gives nullopt when the
// resource is not found or when loading or locking it yields null, and callers treat nullopt as
// missing.
std::optional<std::string> ResourceBytes(HMODULE module, LPCSTR type, int id) {
    const HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(id), type);
    if (found == nullptr) return std::nullopt;
    const HGLOBAL loaded = LoadResource(module, found);
    const void* bytes = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (bytes == nullptr) return std::nullopt;
    return std::string(static_cast<const char*>(bytes), SizeofResource(module, found));
}

// Reads a little-endian 16-bit value with no bounds check, so callers must keep at + 1 inside the
// string. For example, bytes BD 04 give 0x04BD.
unsigned Word(const std::string& bytes, std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8);
}
// Joins two words, low word first: bytes BD 04 EF FE give 0xFEEF04BD, the signature CheckVersion
// looks for. All four bytes are read unchecked.
std::uint32_t Long(const std::string& bytes, std::size_t at) { return Word(bytes, at) | (Word(bytes, at + 2) << 16); }

// An extended dialog template begins with version 1 and the signature 0xFFFF.
bool IsExtendedTemplate(const std::string& bytes) {
    // The size test comes first because Word reads without bounds checks.
    return bytes.size() >= 4 && Word(bytes, 0) == 1 && Word(bytes, 2) == 0xFFFF;
}

// One block of a version resource: its key, its value and its children.
struct VersionBlock {
    std::string key;
    std::string value;  // text values as 8-bit text up to their first NUL, others as bytes
    // Nested blocks, kept in the order they appear in the resource, so comparisons see that order.
    std::vector<VersionBlock> children;
};

// Rounds up to a multiple of four, because key, value and child blocks start on 32-bit boundaries:
// 5 becomes 8, and 8 stays 8.
std::size_t Aligned(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// Text of UTF-16 units from `at` up to a NUL or `end`; sets `at` past the NUL.
std::string Utf16Text(const std::string& bytes, std::size_t& at, std::size_t end) {
    std::string text;
    // Requiring at + 1 < end keeps both bytes of a unit inside the range, so an odd trailing byte
    // is ignored. Any unit of 0x80 or above becomes '?', so only ASCII text compares exactly.
    while (at + 1 < end) {
        const unsigned unit = Word(bytes, at);
        at += 2;
        if (unit == 0) break;
        text += unit < 0x80 ? static_cast<char>(unit) : '?';
    }
    return text;
}

// A block starts with three words: total length, value length and type (1 for text). The key
// starts at offset 6, the value follows after alignment, and child blocks fill the rest up to at +
// length. *next is set only when parsing succeeds.
std::optional<VersionBlock> ParseVersionBlock(const std::string& bytes, std::size_t at, std::size_t* next) {
    if (at + 6 > bytes.size()) return std::nullopt;
    const std::size_t length = Word(bytes, at);
    const std::size_t valueLength = Word(bytes, at + 2);
    const bool textValue = Word(bytes, at + 4) == 1;
    const std::size_t end = at + length;
    // With a length under 6, end would sit at or before the key. A length of 0 would set *next
    // back to at, and the parent's loop would never advance.
    if (length < 6 || end > bytes.size()) return std::nullopt;
    VersionBlock block;
    std::size_t offset = at + 6;
    block.key = Utf16Text(bytes, offset, end);
    offset = Aligned(offset);
    if (textValue) {
        // A text value's length counts UTF-16 units, hence the doubling. Reading stops at the
        // block's end so it cannot run into the next block.
        std::size_t valueEnd = std::min(end, offset + valueLength * 2);
        std::size_t text = offset;
        block.value = Utf16Text(bytes, text, valueEnd);
        offset += valueLength * 2;
    } else {
        block.value = bytes.substr(offset, std::min(valueLength, end - offset));
        offset += valueLength;
    }
    offset = Aligned(offset);
    // Each child is parsed in turn, and one unreadable child makes the whole block unreadable.
    while (offset < end) {
        std::size_t after = 0;
        const std::optional<VersionBlock> child = ParseVersionBlock(bytes, offset, &after);
        if (!child) return std::nullopt;
        block.children.push_back(*child);
        offset = Aligned(after);
    }
    *next = end;
    return block;
}

// A dialog's list data as the records the dialog manager reads from it: control id, message,
// the text's length with its NUL, the text; a zero control id ends them, and nothing follows.
// Read here on its own, so a fault in the generator's encoding shows up as different records.
std::vector<std::string> ListDataRecords(const std::string& bytes) {
    // Each record has an 8-byte header (word id, word message, 32-bit length) followed by length
    // bytes of text ending in NUL. For example, id 5, message 7 and length 4 with "abc\0" become
    // "5 7 abc".
    std::vector<std::string> records;
    std::size_t at = 0;
    while (at + 2 <= bytes.size()) {
        const unsigned id = Word(bytes, at);
        if (id == 0) {
            // Anything after the zero id is reported as a record of its own, so the vector
            // comparison fails.
            if (at + 2 != bytes.size()) records.push_back("(bytes after the end)");
            return records;
        }
        if (at + 8 > bytes.size()) break;
        const unsigned message = Word(bytes, at + 2);
        const std::size_t length = Long(bytes, at + 4);
        at += 8;
        // A zero length, text that runs past the data, or a missing NUL stops reading. Reaching
        // the end without a zero id also falls through to "(cut short)".
        if (length == 0 || at + length > bytes.size() || bytes[at + length - 1] != '\0') break;
        records.push_back(std::to_string(id) + " " + std::to_string(message) + " " + bytes.substr(at, length - 1));
        at += length;
    }
    records.push_back("(cut short)");
    return records;
}

// Returns the first child whose key matches, or null if none does.
const VersionBlock* Child(const VersionBlock& block, const std::string& key) {
    for (const VersionBlock& child : block.children) {
        if (child.key == key) return &child;
    }
    return nullptr;
}

void CheckDialogs(HMODULE module, Checks& checks) {
    checks.Context("dialogs");
    const std::optional<std::string> setup = ResourceBytes(module, RT_DIALOG, IDD_SETUP_DIALOG);
    const std::optional<std::string> about = ResourceBytes(module, RT_DIALOG, IDD_ABOUTBOX);
    checks.True("the setup dialog is an extended template", setup && IsExtendedTemplate(*setup));
    checks.True("the About box is a plain template", about && !IsExtendedTemplate(*about));

    // The list data is resource type 240 under the dialog's own id. The expected records are built
    // in the same "id message text" form, so a mismatch shows the differing record.
    const std::optional<std::string> listData = ResourceBytes(module, MAKEINTRESOURCEA(240), IDD_SETUP_DIALOG);
    std::vector<std::string> wanted;
    for (const DialogInitRecord& record : SetupDialogTemplate().initData) {
        wanted.push_back(std::to_string(record.controlId) + " " + std::to_string(record.message) + " " + record.text);
    }
    checks.Equal("the setup dialog's list data",
                 listData ? ListDataRecords(*listData) : std::vector<std::string>{"(missing)"}, wanted);
    checks.True("the About box has no list data", !ResourceBytes(module, MAKEINTRESOURCEA(240), IDD_ABOUTBOX));
}

void CheckStrings(HMODULE module, Checks& checks) {
    checks.Context("strings");
    for (const auto& [id, text] : StringTable()) {
        // LoadStringA truncates a longer string to fit the buffer, so it fails the comparison. A
        // missing string leaves the buffer empty.
        char loaded[1024] = {};
        LoadStringA(module, static_cast<UINT>(id), loaded, sizeof loaded);
        checks.Equal("string " + std::to_string(id), std::string(loaded), text);
    }
}

void CheckVersion(HMODULE module, Checks& checks) {
    checks.Context("version");
    // The root block's value holds the fixed part, and its children hold StringFileInfo and
    // VarFileInfo.
    const std::optional<std::string> bytes = ResourceBytes(module, RT_VERSION, 1);
    std::size_t end = 0;
    const std::optional<VersionBlock> root = bytes ? ParseVersionBlock(*bytes, 0, &end) : std::nullopt;
    if (!root) {
        checks.Fail("no readable version resource");
        return;
    }
    const VersionInfo& expected = ProgramVersionInfo();
    const std::string& fixed = root->value;
    // The fixed part must be at least 52 bytes and start with the signature. If it is shorter, the
    // two version comparisons are skipped.
    checks.True("the fixed part", fixed.size() >= 52 && Long(fixed, 0) == 0xFEEF04BD);
    if (fixed.size() >= 52) {
        // Each 32-bit half stores its high word second, so the word at at + 2 is printed first.
        // For example, bytes 02 00 01 00 at offset 8 give "1.2". The file version sits at offset 8
        // and the product version at 16.
        const auto version = [&](std::size_t at) {
            return std::to_string(Word(fixed, at + 2)) + "." + std::to_string(Word(fixed, at)) + "." +
                   std::to_string(Word(fixed, at + 6)) + "." + std::to_string(Word(fixed, at + 4));
        };
        const auto dotted = [](const int (&parts)[4]) {
            return std::to_string(parts[0]) + "." + std::to_string(parts[1]) + "." + std::to_string(parts[2]) + "." +
                   std::to_string(parts[3]);
        };
        checks.Equal("file version", version(8), dotted(expected.fileVersion));
        checks.Equal("product version", version(16), dotted(expected.productVersion));
    }

    const VersionBlock* stringInfo = Child(*root, "StringFileInfo");
    const VersionBlock* table = stringInfo != nullptr ? Child(*stringInfo, expected.block) : nullptr;
    checks.True("a string table " + expected.block, table != nullptr);
    if (table != nullptr) {
        std::vector<std::string> actual, wanted;
        // Both lists keep their order, so an extra, missing or reordered string fails the check.
        for (const VersionBlock& entry : table->children) actual.push_back(entry.key + "=" + entry.value);
        for (const auto& [key, value] : expected.strings) wanted.push_back(key + "=" + value);
        checks.Equal("exactly these strings", actual, wanted);
    }
    const VersionBlock* varInfo = Child(*root, "VarFileInfo");
    const VersionBlock* translation = varInfo != nullptr ? Child(*varInfo, "Translation") : nullptr;
    // The Translation value is four bytes: the language word, then the code page word.
    checks.True("the translation", translation != nullptr && translation->value.size() == 4 &&
                                       Word(translation->value, 0) == expected.language &&
                                       Word(translation->value, 2) == expected.codePage);
}

void CheckIcon(HMODULE module, Checks& checks) {
    checks.Context("icon");
    const std::optional<std::string> group = ResourceBytes(module, RT_GROUP_ICON, IDR_MAINFRAME);
    // A group needs its 6-byte header, whose word at offset 4 is the image count.
    if (!group || group->size() < 6) {
        checks.Fail("no icon group " + std::to_string(IDR_MAINFRAME));
        return;
    }
    std::vector<std::string> actual, wanted;
    for (const IconImage& image : ProgramIconAtEverySize().images) {
        wanted.push_back(std::to_string(image.size) + "x" + std::to_string(image.size) + ", 16 colours");
    }
    // Each entry: width, height, colours, reserved, planes, bits a pixel, size, the image's id.
    for (std::size_t i = 0, count = Word(*group, 4); i < count && 6 + 14 * (i + 1) <= group->size(); ++i) {
        const std::size_t at = 6 + 14 * i;
        const auto byte = [&](std::size_t offset) { return static_cast<unsigned char>((*group)[at + offset]); };
        // The entry's word at offset 12 is the RT_ICON id of its image.
        const std::optional<std::string> image = ResourceBytes(module, RT_ICON, static_cast<int>(Word(*group, at + 12)));
        // A width or height of 256 is written as 0.
        const auto pixels = [&](std::size_t offset) { return std::to_string(byte(offset) == 0 ? 256 : byte(offset)); };
        // The image must be at least 40 bytes, with its width at offset 4 equal to the entry's
        // width (0 counting as 256) and its bit count at offset 14 equal to 4.
        const bool consistent = image && image->size() >= 40 && Long(*image, 4) == (byte(0) == 0 ? 256u : byte(0)) &&
                                Word(*image, 14) == 4;
        actual.push_back(pixels(0) + "x" + pixels(1) + ", " +
                         (byte(2) == 16 && Word(*group, at + 6) == 4 ? "16 colours" : "other colours") +
                         (consistent ? "" : ", image missing or different"));
    }
    checks.Equal("images", actual, wanted);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: korvlink_resource_check KORVLINK.EXE\n");
        return 2;
    }
    // The executable is loaded only as data and image resources, so none of its code runs. A load
    // failure is reported as a single failed check.
    const HMODULE module = LoadLibraryExA(argv[1], nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    Checks checks;
    if (module == nullptr) {
        checks.Fail(std::string("cannot load ") + argv[1]);
        return checks.ExitCode();
    }
    CheckDialogs(module, checks);
    CheckStrings(module, checks);
    CheckVersion(module, checks);
    CheckIcon(module, checks);
    FreeLibrary(module);
    std::printf("resources: %d failure(s)\n", checks.Failures());
    return checks.ExitCode();
}
