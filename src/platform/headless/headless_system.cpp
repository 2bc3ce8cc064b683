/*
 * Answers each System call from fields a test sets, logging the profile reads and writes, probes,
 * starts, registrations and program lookups in `events` before answering. Profile reads and writes
 * run the INI text helpers over the in-memory file texts, so a read after a write sees the edited
 * text. A failing profile or registry write returns before touching the maps.
 */
#include "platform/headless/headless_system.h"

#include <optional>
#include <sstream>

#include "platform/common/ini_text.h"

ProfileValue HeadlessSystem::ReadProfileKey(const std::string& fileName, const std::string& section,
                                            const std::string& key, const std::string& defaultValue) {
    events.push_back("read " + section + "/" + key);
    const auto file = profileFiles.find(fileName);
    const bool readable = file != profileFiles.end() && refusedProfileFiles.count(fileName) == 0;
    // `readable` is checked before `file` is dereferenced, so an absent file is never read; an
    // absent file, a refused one or a missing key all fall to the default.
    if (const std::optional<std::string> value = readable ? FindIniValue(file->second, section, key) : std::nullopt) {
        return ProfileValue{ProfileStoredValue(*value), ProfileValue::Source::kUserFile};
    }
    return ProfileValue{ProfileDefaultValue(defaultValue), ProfileValue::Source::kDefault};
}

std::vector<ProfileRead> HeadlessSystem::ProfileFileReads(const std::string& fileName) {
    const auto refused = refusedProfileFiles.find(fileName);
    // A refused file reports only its refusal and reason, even when `profileFiles` also holds it.
    if (refused != refusedProfileFiles.end()) return {ProfileRead{fileName, ProfileRead::Outcome::kRefused, refused->second}};
    const bool present = profileFiles.count(fileName) != 0;
    return {ProfileRead{fileName, present ? ProfileRead::Outcome::kRead : ProfileRead::Outcome::kMissing, ""}};
}

WriteResult HeadlessSystem::WriteProfileText(const std::string& fileName, const std::string& section,
                                             const std::string& key, const std::string& value) {
    events.push_back("write " + section + "/" + key + "=" + value);
    // The event is logged even for a write that fails here, and a failed write adds no file entry.
    if (failProfileWrites || !IsWritableIniName(section, key)) return WriteFailed(fileName, writeFailureReason);
    // `operator[]` makes an empty text for a new file, which `WithIniValue` then edits.
    std::string& file = profileFiles[fileName];
    file = WithIniValue(file, section, key, value);
    return WriteResult();
}

bool HeadlessSystem::PathIsPresent(const std::string& path) {
    events.push_back("probe " + path);
    return presentPaths.count(path) != 0;
}

int HeadlessSystem::StartProgram(const std::string& command, const std::string& document) {
    events.push_back("start " + command + " | " + document);
    return startResult;
}

WriteResult HeadlessSystem::WriteShellOpenCommand(const std::string& keyPath, const std::string& command) {
    events.push_back("register " + keyPath + "=" + command);
    if (failRegistryWrites) return WriteFailed("HKEY_CLASSES_ROOT\\" + keyPath, writeFailureReason);
    registry[keyPath] = command;
    return WriteResult();
}

ProgramToStart HeadlessSystem::FindProgramToStart(const std::string& command, const std::string& document) {
    events.push_back("find " + command + " | " + document);
    ProgramToStart start;
    // With no blank, `find` gives npos and the whole command is the name; "edit -n" gives "edit".
    start.arguments.push_back(command.substr(0, command.find(' ')));
    // The rest starts right after the name (" -n"); stream extraction splits at any run of
    // whitespace, so "a  b" yields "a" and "b".
    std::istringstream rest(command.substr(start.arguments.front().size()));
    for (std::string word; rest >> word;) start.arguments.push_back(word);
    start.arguments.push_back(document);
    // The exact name is looked up, with no search of folders or change of case.
    const auto file = programFiles.find(start.arguments.front());
    if (file != programFiles.end()) start.file = file->second;
    // As Linux says it, so that a report reads as a user sees it.
    if (!start.file) {
        start.whyNoFile =
            "No program " + ShellWord(start.arguments.front()) + " is found on PATH, or it may not be executed.";
    }
    return start;
}

bool HeadlessSystem::WriteStandardOutput(const std::string& text) {
    if (failStandardOutput) return false;
    standardOutput += text;
    return true;
}

// Both ranges are inclusive; 0x80, 0xA0-0xDF and 0xFD-0xFF are single bytes.
bool ShiftJisLeadBytes(unsigned char byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
