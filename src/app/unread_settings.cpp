/*
 * Builds the warning about settings that could not be read, and picks what OK does with each
 * command; both depend on which profile reads were refused.
 */
#include "app/unread_settings.h"

#include <algorithm>

namespace {

bool Refused(const ProfileRead& read) { return read.outcome == ProfileRead::Outcome::kRefused; }

}  // namespace

std::string UnreadSettingsMessage(const std::vector<ProfileRead>& reads) {
    std::string message;
    for (const ProfileRead& read : reads) {
        if (Refused(read)) message += kCouldNotRead + read.path + ": " + read.reason + "\r\n";
    }
    // The closing sentence is added only when at least one file was refused, so the result stays
    // empty otherwise.
    return message.empty() ? message : message + kUnreadSettingsShown;
}

CommandSave ChooseCommandSave(const ProfileValue& loaded, const std::string& final,
                              const std::vector<ProfileRead>& reads) {
    const bool edited = final != loaded.text;
    // Only the first read, the user's own file, can block an edit; another refused file only stops
    // unchanged text from being written below.
    if (!reads.empty() && Refused(reads.front())) return edited ? CommandSave::kRefuse : CommandSave::kKeep;
    if (edited) return CommandSave::kWrite;
    const bool allRead = std::none_of(reads.begin(), reads.end(), Refused);
    return loaded.source != ProfileValue::Source::kUserFile && allRead ? CommandSave::kWrite : CommandSave::kKeep;
}
