// What a screen reader hears: the real build/bin/korvlink's dialogs read over AT-SPI, the way
// screen readers read them, on the accessibility bus of a private session (run_with_xvfb.sh).
// Every control shown is listed with its role, name, description, whether it takes the focus,
// and its label and description relations.

#include <atspi/atspi.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "../support/process.h"
#include "../support/temp_dir.h"

namespace {

constexpr char kSetup[] = "Korvo Explorer extension";
constexpr char kAbout[] = "About Korvo Explorer extension";

// Long texts are compared by their beginning.
constexpr std::size_t kShownChars = 32;

// Asks `ready` until it says true (true), or ten seconds have passed (false). The events the
// accessibility bus has sent meanwhile are handled first: windows and states change by them.
bool WaitUntil(const std::function<bool()>& ready) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
        if (ready()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

struct Unref {
    void operator()(gpointer object) const { g_object_unref(object); }
};
using Accessible = std::unique_ptr<AtspiAccessible, Unref>;

std::string Cut(const std::string& text) {
    return text.size() > kShownChars ? text.substr(0, kShownChars) + "..." : text;
}

std::string Take(gchar* text) {
    const std::string taken = text != nullptr ? text : "";
    g_free(text);
    return Cut(taken);
}

std::string Name(AtspiAccessible* object) { return Take(atspi_accessible_get_name(object, nullptr)); }

bool Has(AtspiAccessible* object, AtspiStateType state) {
    AtspiStateSet* states = atspi_accessible_get_state_set(object);
    const bool has = states != nullptr && atspi_state_set_contains(states, state);
    if (states != nullptr) g_object_unref(states);
    return has;
}

std::vector<Accessible> Children(AtspiAccessible* object) {
    std::vector<Accessible> children;
    const gint count = atspi_accessible_get_child_count(object, nullptr);
    for (gint i = 0; i < count; ++i) {
        if (AtspiAccessible* child = atspi_accessible_get_child_at_index(object, i, nullptr)) children.emplace_back(child);
    }
    return children;
}

// The relations a screen reader reads a control's label and explanation from, sorted.
std::string Relations(AtspiAccessible* object) {
    struct Kind {
        AtspiRelationType type;
        const char* words;
    };
    constexpr Kind kKinds[] = {
        {ATSPI_RELATION_LABELLED_BY, "labelled by"},
        {ATSPI_RELATION_LABEL_FOR, "label for"},
        {ATSPI_RELATION_DESCRIBED_BY, "described by"},
        {ATSPI_RELATION_DESCRIPTION_FOR, "description for"},
    };
    std::vector<std::string> all;
    GArray* relations = atspi_accessible_get_relation_set(object, nullptr);
    for (guint i = 0; relations != nullptr && i < relations->len; ++i) {
        AtspiRelation* relation = g_array_index(relations, AtspiRelation*, i);
        const AtspiRelationType type = atspi_relation_get_relation_type(relation);
        for (const Kind& kind : kKinds) {
            if (kind.type != type) continue;
            for (gint t = 0; t < atspi_relation_get_n_targets(relation); ++t) {
                Accessible target(atspi_relation_get_target(relation, t));
                all.push_back(std::string(kind.words) + " '" + Name(target.get()) + "'");
            }
        }
        g_object_unref(relation);
    }
    if (relations != nullptr) g_array_free(relations, TRUE);
    std::sort(all.begin(), all.end());
    std::string text;
    for (const std::string& words : all) text += ", " + words;
    return text;
}

// Each control shown in the window, in the tree's order; containers and lines are not listed.
void Describe(AtspiAccessible* object, std::vector<std::string>* lines) {
    const std::string role = Take(atspi_accessible_get_role_name(object, nullptr));
    const bool container = role == "frame" || role == "panel" || role == "filler" || role == "separator";
    if (!container && Has(object, ATSPI_STATE_SHOWING)) {
        std::string line = role + " '" + Name(object) + "'";
        const std::string description = Take(atspi_accessible_get_description(object, nullptr));
        if (!description.empty()) line += " described as '" + description + "'";
        if (Has(object, ATSPI_STATE_FOCUSABLE)) line += ", focusable";
        lines->push_back(line + Relations(object));
    }
    for (const Accessible& child : Children(object)) Describe(child.get(), lines);
}

class ScreenReader : public ::testing::Test {
public:
    static void SetUpTestSuite() {
        ASSERT_EQ(atspi_init(), 0) << "no accessibility bus";
    }

    // korvlink in setup mode, with the accessibility bridge GTK loads for screen readers.
    std::unique_ptr<Process> Korvlink() const {
        std::vector<std::string> environment = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / "config"),
                                                "PATH=/usr/bin:/bin"};
        for (const std::string& variable :
             Inherited({"DISPLAY", "GDK_BACKEND", "GTK_THEME", "GSETTINGS_BACKEND", "DBUS_SESSION_BUS_ADDRESS",
                        "XDG_RUNTIME_DIR", "ASAN_OPTIONS", "LSAN_OPTIONS"})) {
            environment.push_back(variable);
        }
        return std::make_unique<Process>(Command{{KORVLINK_BINARY}, environment});
    }

    // Waits, at most ten seconds, for the window of that title of the application korvlink.
    static Accessible Window(const std::string& title) {
        Accessible found;
        WaitUntil([&] {
            Accessible desktop(atspi_get_desktop(0));
            for (const Accessible& application : Children(desktop.get())) {
                if (Name(application.get()) != "korvlink") continue;
                for (Accessible& window : Children(application.get())) {
                    if (Name(window.get()) == title && Has(window.get(), ATSPI_STATE_SHOWING)) found = std::move(window);
                }
            }
            return found != nullptr;
        });
        return found;
    }

    static std::vector<std::string> Controls(AtspiAccessible* window) {
        std::vector<std::string> lines;
        Describe(window, &lines);
        return lines;
    }

    // The control of the window that has the keyboard focus, as Controls lists it.
    static std::string Focused(AtspiAccessible* window) {
        std::string focused;
        std::function<void(AtspiAccessible*)> find = [&](AtspiAccessible* object) {
            if (Has(object, ATSPI_STATE_FOCUSED)) {
                focused = Take(atspi_accessible_get_role_name(object, nullptr)) + " '" + Name(object) + "'";
            }
            for (const Accessible& child : Children(object)) find(child.get());
        };
        find(window);
        return focused;
    }

    // Key presses (xdotool) into the window that has the keyboard.
    static bool Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> argv = {"xdotool", "key", "--delay", "20"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        return RunProcess({argv, Inherited({"DISPLAY", "PATH"})}, std::chrono::seconds(10)).exitCode == 0;
    }

    // Gives the window the keyboard, as a desktop does when a window opens.
    static bool FocusWindow(const std::string& title) {
        return RunProcess({{"xdotool", "search", "--sync", "--onlyvisible", "--name", "^" + title + "$", "windowfocus",
                            "--sync"},
                           Inherited({"DISPLAY", "PATH"})},
                          std::chrono::seconds(10))
                   .exitCode == 0;
    }

    TempDir home;
};

const std::string kExplanation = Cut("If you double-click file <any name> in Win95 Explorer");
const std::string kViewerExplanation = Cut("Specifies the default viewer for other documents");

TEST_F(ScreenReader, HearsEachSetupControlByWhatItIsFor) {
    std::unique_ptr<Process> korvlink = Korvlink();
    Accessible setup = Window(kSetup);
    ASSERT_TRUE(setup) << korvlink->Errors();
    const std::vector<std::string> expected = {
        "push button 'Close'",
        "label 'Korvo Explorer extension'",
        // The window menu's button takes the focus, and its tooltip names the key that opens it.
        "toggle button 'Window menu' described as 'Window menu (F10)', focusable",
        // Each field is named after its group box and described by the text below it.
        "text 'Korvo location and parameters' described as '" + kExplanation +
            "', focusable, described by '" + kExplanation + "', labelled by 'Korvo location and parameters'",
        "push button 'Browse for the Korvo program', focusable",
        "push button 'Browse for the viewer program', focusable",
        "push button 'OK', focusable",
        "push button 'Cancel', focusable",
        "push button 'Install', focusable",
        "push button 'Help', focusable",
        "label 'Korvo location and parameters', label for 'Korvo location and parameters'",
        "label '" + kExplanation + "', description for 'Korvo location and parameters'",
        "label 'Viewer for other documents', label for 'Viewer for other documents'",
        "label '" + kViewerExplanation + "', description for 'Viewer for other documents'",
        "icon ''",
        "combo box 'Viewer for other documents'",
        "text 'Viewer for other documents' described as '" + kViewerExplanation + "', focusable, described by '" +
            kViewerExplanation + "', labelled by 'Viewer for other documents'",
    };
    EXPECT_EQ(Controls(setup.get()), expected);
    ASSERT_TRUE(FocusWindow(kSetup));
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_EQ(korvlink->Wait(), 0) << korvlink->Errors();
}

TEST_F(ScreenReader, HearsTheAboutBoxAndTheFocusComingBack) {
    std::unique_ptr<Process> korvlink = Korvlink();
    Accessible setup = Window(kSetup);
    ASSERT_TRUE(setup) << korvlink->Errors();
    ASSERT_TRUE(FocusWindow(kSetup));
    ASSERT_TRUE(Keys({"Tab", "Tab"}));
    // The keys reach the program, and its answer the bus, a moment after they were sent.
    ASSERT_TRUE(WaitUntil([&] { return Focused(setup.get()) == "push button 'Browse for the viewer program'"; }))
        << "focused: " << Focused(setup.get());

    ASSERT_TRUE(Keys({"F10", "a"}));
    Accessible about = Window(kAbout);
    ASSERT_TRUE(about);
    // No text labels the button: none has a mnemonic.
    const std::vector<std::string> expected = {
        "push button 'Close'",
        "label 'About Korvo Explorer extension'",
        "icon ''",
        std::string("label 'Korvlink  version ") + KORVLINK_VERSION + "'",
        "label 'Copyright (C) 2026'",
        "push button 'Nice!', focusable",
        "label 'The korvlink developers'",
        "label '" + Cut("This program comes with no warranty.") + "'",
        "label '" + Cut("and to everyone who keeps old disks alive.") + "'",
        "label '" + Cut("Thanks to the people who tested it on their files,") + "'",
    };
    EXPECT_EQ(Controls(about.get()), expected);
    EXPECT_TRUE(WaitUntil([&] { return Focused(about.get()) == "push button 'Nice!'"; }))
        << "focused: " << Focused(about.get());

    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_TRUE(WaitUntil([&] { return Focused(setup.get()) == "push button 'Browse for the viewer program'"; }))
        << "focused: " << Focused(setup.get());
    ASSERT_TRUE(Keys({"Escape"}));
    EXPECT_EQ(korvlink->Wait(), 0) << korvlink->Errors();
}

}  // namespace
