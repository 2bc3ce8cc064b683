/*
 * Checks how ParseCommandLineOptions turns an argument list into a PosixCommand, the arguments
 * passed on and an error text. It takes a callback that says whether a file of a given name
 * exists, and an option that names an existing file is read as a document. A second test records
 * which names the callback is asked about. A third composes a command line from a program path and
 * one argument, cuts off its tail and takes the document back from it, so the document must name
 * that argument's file byte for byte.
 */
#include "platform/posix/rules/posix_command_line_options.h"

#include <gtest/gtest.h>

#include <set>

#include "launcher/document_names.h"
#include "platform/framework/startup_rules.h"
#include "platform/posix/services/posix_system.h"

namespace {

// The rows show an option is recognised only as the first argument and only whole, in its long
// form. An argument after -- or after --dry-run is never an option, even if no file of that name
// exists.
TEST(CommandLineOptions, AnOptionCountsOnlyWhereNoFileHasItsName) {
    using C = PosixCommand;
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        std::set<std::string> files;
        PosixCommand command;
        std::vector<std::string> passedOn;
        std::string error;
    };
    // A row with a non-empty error always expects kUsageError and nothing passed on. Bare -- with
    // no file of that name is setup mode, like no argument at all. '-h', '--frobnicate' and
    // '--dry-run=report' fall through to kOpen as documents.
    const Row rows[] = {
        {"no argument: setup mode", {}, {}, C::kOpen, {}, ""},
        {"a document", {"report"}, {}, C::kOpen, {"report"}, ""},
        {"help", {"--help"}, {}, C::kHelp, {}, ""},
        {"version", {"--version"}, {}, C::kVersion, {}, ""},
        {"unregister", {"--unregister"}, {}, C::kUnregister, {}, ""},
        {"dry run", {"--dry-run", "report"}, {}, C::kDryRun, {"report"}, ""},
        {"a document named --help opens", {"--help"}, {"--help"}, C::kOpen, {"--help"}, ""},
        {"a document named --dry-run opens", {"--dry-run", "x"}, {"--dry-run"}, C::kOpen, {"--dry-run", "x"}, ""},
        {"the dry run's file is a file whatever its name", {"--dry-run", "--help"}, {}, C::kDryRun, {"--help"}, ""},
        {"-- ends the options", {"--", "--help"}, {}, C::kOpen, {"--help"}, ""},
        {"-- alone: setup mode", {"--"}, {}, C::kOpen, {}, ""},
        {"a document named --", {"--"}, {"--"}, C::kOpen, {"--"}, ""},
        {"-- before a file ends the options, whatever files exist", {"--", "--help"}, {"--", "--help"}, C::kOpen,
         {"--help"}, ""},
        {"only the first argument may be an option", {"report", "--help"}, {}, C::kOpen, {"report", "--help"}, ""},
        {"an unknown option is a document", {"--frobnicate"}, {}, C::kOpen, {"--frobnicate"}, ""},
        {"short forms are documents", {"-h"}, {}, C::kOpen, {"-h"}, ""},
        {"an option with its value joined is a document", {"--dry-run=report"}, {}, C::kOpen, {"--dry-run=report"}, ""},
        {"help takes no argument", {"--help", "x"}, {}, C::kUsageError, {}, "--help takes no argument"},
        {"unregister takes no argument", {"--unregister", "x"}, {}, C::kUsageError, {}, "--unregister takes no argument"},
        {"a dry run needs a file", {"--dry-run"}, {}, C::kUsageError, {}, "--dry-run needs exactly one file"},
        {"a dry run takes one file", {"--dry-run", "a", "b"}, {}, C::kUsageError, {}, "--dry-run needs exactly one file"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The callback answers only from the row's files set, so each row controls which option
        // spellings count as existing files.
        const PosixCommandLine line =
            ParseCommandLineOptions(row.arguments, [&](const std::string& name) { return row.files.count(name) > 0; });
        EXPECT_EQ(line.command, row.command);
        EXPECT_EQ(line.arguments, row.passedOn);
        EXPECT_EQ(line.error, row.error);
    }
}

// Launcher mode stays as light as it was: a document's name is never looked up for the options.
TEST(CommandLineOptions, OnlyANameThatWouldBeAnOptionIsLookedUp) {
    // Records each name the callback receives; answering false keeps every recognised option an
    // option.
    std::vector<std::string> asked;
    const auto exists = [&](const std::string& name) {
        asked.push_back(name);
        return false;
    };
    ParseCommandLineOptions({"/home/me/report"}, exists);
    ParseCommandLineOptions({"--frobnicate"}, exists);
    // Neither a path nor an unknown option led to a lookup.
    EXPECT_TRUE(asked.empty());
    ParseCommandLineOptions({"--version"}, exists);
    // A recognised option is looked up once, under its own spelling.
    EXPECT_EQ(asked, std::vector<std::string>{"--version"});
}

// Each argument is one file's name, exactly: the document launcher mode sees once the command
// line composed from argv has been cut by the tail rules, which drop a tail's leading blanks and
// quotes.
TEST(CommandLineOptions, ADocumentArgumentNamesOneFileExactly) {
    // An argument starting with a blank or a double quote comes back behind './', so the tail
    // rules cannot strip those leading bytes. A tab, a trailing quote, a percent sign, or a name
    // containing a slash comes back unchanged, and so does an empty argument.
    const struct {
        std::string argument, document;
    } rows[] = {
        {"report", "report"},
        {" report", "./ report"},
        {"\"start", "./\"start"},
        {"  ", "./  "},
        {"\"", "./\""},
        {"\" report \"", "./\" report \""},
        {"", ""},
        {"/home/me/ report", "/home/me/ report"},
        {"docs/ report", "docs/ report"},
        {"\treport", "\treport"},
        {"report\"", "report\""},
        {"%report", "%report"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE("[" + row.argument + "]");
        // Only the second element is the document; CutCommandLineTail with NoLeadBytes takes what
        // follows the first.
        const std::string line = ComposeCommandLine({"/usr/bin/korvlink", row.argument});
        EXPECT_EQ(DocumentFromTail(CutCommandLineTail(line, NoLeadBytes)), row.document);
    }
}

}  // namespace
