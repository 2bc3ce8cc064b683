// The real korvlink opened on one document by many processes at once, as a viewer that hands
// the document back in a tight loop (or a desktop that repeats an open) makes it: the record of
// recent starts is checked and added to under one lock, so the starts in a row stay counted.

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "../support/file_text.h"
#include "../support/process.h"
#include "../support/temp_dir.h"

namespace {

// Lines in `path`, one per start of the stand-in viewer.
long StartsIn(const std::string& path) {
    const std::string text = ReadFileText(path);
    return std::count(text.begin(), text.end(), '\n');
}

TEST(LauncherStress, FiftyOpensOfOneDocumentAtOnceStartNoMoreThanAQuickRowAllows) {
    constexpr int kOpens = 50;
    // The quick row's length (platform/posix/rules/posix_recent_starts.h): all fifty come within
    // a second of one another.
    constexpr long kAllowed = 4;
    TempDir home;
    std::filesystem::create_directories(home / "config/korvlink");
    std::filesystem::create_directories(home / "docs");
    mkdir((home / "run").c_str(), 0700);
    const std::string document = home / "docs/letter";
    std::ofstream(document) << "x";
    // Every start appends one line (O_APPEND: none is lost to another).
    const std::string starts = home / "starts";
    std::ofstream(home / "config/korvlink/korvlink.INI")
        << "[Setup]\nViewer path=sh -c \"echo started >>'" + starts + "'\"\n";

    const std::vector<std::string> environment = {"HOME=" + home.Path(), "XDG_CONFIG_HOME=" + (home / "config"),
                                                  "XDG_RUNTIME_DIR=" + (home / "run"), "PATH=/usr/bin:/bin"};
    std::vector<std::unique_ptr<Process>> opens;
    for (int i = 0; i < kOpens; ++i) {
        opens.push_back(std::make_unique<Process>(Command{{KORVLINK_BINARY, document}, environment}));
    }
    int refused = 0;
    for (const auto& open : opens) {
        EXPECT_EQ(open->Wait(), 0);
        if (open->Errors().find(" handed it back") != std::string::npos) ++refused;
    }
    // korvlink does not wait for what it starts: the count is read once it has stopped growing
    // for a second (within twenty).
    long counted = StartsIn(starts);
    for (int quiet = 0, i = 0; i < 100 && (counted == 0 || quiet < 5); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const long now = StartsIn(starts);
        quiet = now == counted ? quiet + 1 : 0;
        counted = now;
    }
    EXPECT_GE(counted, 1);
    EXPECT_LE(counted, kAllowed);
    EXPECT_EQ(counted + refused, kOpens) << "every open that started nothing said why";
}

}  // namespace
