#pragma once

// What a write through System could not do. Every write a System makes (a settings file, the
// registration's files or registry key) answers with a WriteResult; the caller tries all its
// writes, gathers their results, and tells the user once what could not be saved.

#include <string>
#include <utility>
#include <vector>

// One file or registry key that could not be written.
struct WriteFailure {
    // The file's full path, or the registry key's full name ("HKEY_CLASSES_ROOT\...").
    std::string target;
    // Why, in the system's own words: strerror() on Linux, FormatMessage() on Windows.
    std::string reason;

    bool operator==(const WriteFailure& other) const {
        return target == other.target && reason == other.reason;
    }
};

// The outcome of one or more writes: what could not be written, in the order it was tried.
struct WriteResult {
    std::vector<WriteFailure> failures;

    // True when everything was written.
    bool Written() const { return failures.empty(); }

    // Adds what `other` could not write; a target already listed is not listed twice (both
    // settings live in one file, which fails once for the user).
    void Add(const WriteResult& other) {
        for (const WriteFailure& failure : other.failures) {
            bool listed = false;
            for (const WriteFailure& known : failures) listed = listed || known.target == failure.target;
            if (!listed) failures.push_back(failure);
        }
    }
};

// A result that says `target` could not be written, for `reason`.
inline WriteResult WriteFailed(std::string target, std::string reason) {
    return WriteResult{{WriteFailure{std::move(target), std::move(reason)}}};
}
