#pragma once

// Test-only: a user at the keyboard of the test's X display, through xdotool. The keyboard goes
// to the focused window, so tests that use it take turns on a display (RESOURCE_LOCK x11_keyboard).

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "../../support/process.h"

class KeyboardUser {
public:
    // Runs xdotool; its standard output, or nothing when it failed.
    std::optional<std::string> Xdotool(const std::vector<std::string>& args) const {
        std::vector<std::string> argv = {"xdotool"};
        argv.insert(argv.end(), args.begin(), args.end());
        const ProcessResult xdotool = RunProcess({argv, Inherited({"DISPLAY", "PATH"})}, std::chrono::seconds(10));
        if (xdotool.exitCode != 0) return std::nullopt;
        return xdotool.output;
    }

    // Waits (bounded) for a shown window with exactly that title, and gives it the keyboard.
    bool Focus(const std::string& title) const {
        const std::optional<std::string> found =
            Xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
        if (!found || found->empty()) return false;
        const std::string window = found->substr(0, found->find('\n'));
        return Xdotool({"windowfocus", "--sync", window}).has_value();
    }

    // The title of the window that has the keyboard (no window manager needed), or "" when none.
    std::string FocusedTitle() const {
        const std::optional<std::string> title = Xdotool({"getwindowfocus", "getwindowname"});
        if (!title) return "";
        return title->substr(0, title->find('\n'));
    }

    // Waits (bounded) for a shown window with exactly that title.
    bool WaitFor(const std::string& title) const {
        const std::optional<std::string> found =
            Xdotool({"search", "--sync", "--onlyvisible", "--name", "^" + title + "$"});
        return found && !found->empty();
    }

    // Waits, at most `limit`, for a shown window with exactly that title.
    bool WaitFor(const std::string& title, std::chrono::milliseconds limit) const {
        for (int i = 0; i < limit / std::chrono::milliseconds(50); ++i) {
            const std::optional<std::string> found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
            if (found && !found->empty()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Waits, at most `limit`, until no shown window has that title.
    bool WaitUntilGone(const std::string& title, std::chrono::milliseconds limit = std::chrono::seconds(10)) const {
        for (int i = 0; i < limit / std::chrono::milliseconds(50); ++i) {
            const std::optional<std::string> found = Xdotool({"search", "--onlyvisible", "--name", "^" + title + "$"});
            if (!found || found->empty()) return true;  // xdotool fails when it finds nothing
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return false;
    }

    // Keys by their X names ("Return", "shift+Tab", "alt+Down"), one after another.
    bool Keys(const std::vector<std::string>& keys) const {
        std::vector<std::string> args = {"key", "--delay", "20"};
        args.insert(args.end(), keys.begin(), keys.end());
        return Xdotool(args).has_value();
    }

    // Types the text into the focused window, as keys.
    bool Type(const std::string& text) const { return Xdotool({"type", "--delay", "5", text}).has_value(); }
};
