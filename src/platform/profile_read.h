#pragma once

// What reading the settings found, beyond the texts: whether each settings file could be read,
// and where each key's value came from. Setup needs both to tell a file it could not read from
// one that is not there, and a value of the user's own from a default.

#include <string>

// What reading one settings file found.
struct ProfileRead {
    enum class Outcome {
        kRead,     // read whole; its keys are the values
        kMissing,  // nothing of that name: every key has its default
        kRefused,  // there but not read (not a regular file, too large, not the user's, an error)
    };
    std::string path;  // the file's full path, as the user is told of it
    Outcome outcome = Outcome::kMissing;
    std::string reason;  // kRefused: why, in the system's words or korvlink's
};

// One key's value as a read gives it, and where it came from.
struct ProfileValue {
    enum class Source {
        kUserFile,   // the user's own settings file holds the key
        kOtherFile,  // another file read for it holds it (Windows: where earlier versions kept it)
        kDefault,    // no file read holds it: the default
    };
    std::string text;
    Source source = Source::kDefault;
};
