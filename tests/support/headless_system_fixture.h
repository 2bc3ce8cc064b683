#pragma once

// The in-memory System of a test that runs the whole program, with what the test puts into it
// and reads back: the settings file, and what the program changed. A fixture derives from it
// beside ::testing::Test.

#include <string>
#include <vector>

#include "platform/headless/headless_system.h"

class HeadlessSystemFixture {
public:
    // The settings file the program reads on Windows, whole.
    void SetProfile(const std::string& text) { system.profileFiles["KORVLINK.INI"] = text; }
    std::string Profile() { return system.profileFiles["KORVLINK.INI"]; }

    // The settings writes and the registrations, in the order they happened.
    std::vector<std::string> Changes() const {
        std::vector<std::string> changes;
        for (const std::string& event : system.events) {
            if (event.rfind("write", 0) == 0 || event.rfind("register", 0) == 0) changes.push_back(event);
        }
        return changes;
    }

    HeadlessSystem system;
};
