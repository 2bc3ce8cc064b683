#pragma once

// The desktop entry through which freedesktop.org desktops (file managers, `gio open`,
// `xdg-open`) start korvlink on documents of no known type. Pure functions.

#include <optional>
#include <string>
#include <string_view>

#include "platform/posix/desktop/posix_mime_apps_text.h"
#include "platform/posix/desktop/posix_mime_package_text.h"

// The entry's file name in the applications folder, which is also its id in mimeapps.list.
inline constexpr char kDesktopEntryName[] = "korvlink-open.desktop";

// The content types the entry claims, and for which Install makes it the default: files of no
// known type, our resource forks, and the name `file` and xdg-mime give resource forks.
inline constexpr const char* kClaimedContentTypes[] = {kUnknownContentType, kResourceForkContentType,
                                                       "application/x-apple-rsr"};

// `path` as the program argument of an Exec line, as the desktop-entry rules want it written:
// in double quotes when it holds a blank or another reserved character (with `"`, `` ` ``, `$`
// and `\` escaped by a backslash inside them), `%` doubled, and then every backslash doubled
// again, because Exec is a string value whose own escapes are undone before the quoting rule.
// Nothing when the path is no valid UTF-8 or holds a control character: an entry holding it
// would be rejected.
std::optional<std::string> DesktopExecProgram(std::string_view path);

// Which path the entry's Exec names. The executable itself when every opener can start it by
// that path; else the link (a symbolic link to the executable in a place of our choosing) when
// every opener can start that; else whichever of the two the openers that follow the rules can
// start; else neither.
//  - Every opener: only letters, digits, `/._-+,@:=` and UTF-8 beyond ASCII. xdg-open, when it
//    reads an entry itself (no known desktop), takes the Exec line's first blank-separated word
//    as the program and honours neither quotes nor escapes.
//  - The openers that follow the rules: any path DesktopExecProgram can write, but no `%`:
//    GLib looks the program up before it turns `%%` into `%`, finds no such file and ignores
//    the whole entry.
enum class DesktopProgram { kExecutable, kLink, kNeither };
DesktopProgram ChooseDesktopProgram(std::string_view executable, std::string_view link);

// The whole entry: a hidden application for kClaimedContentTypes that starts `program` (already
// written by DesktopExecProgram) on one local file. %f stays unquoted: openers quote the path
// they put in its place, and quotes around it would reach the program as part of it.
// `path` is the same program as a plain path, for TryExec: openers that honour it skip the
// entry once nothing can be started there (korvlink removed, the link left dangling).
std::string DesktopEntryText(std::string_view program, std::string_view path);

// The program an entry's Exec line names, when the line names it plainly, as the package's own
// entry does (`Exec=korvlink %f`): the first blank-separated word of the [Desktop Entry] group's
// Exec value. Nothing when the entry has no such line, or when that word holds a quote, a
// backslash, `$` or `%`, whose unquoting rules an opener might apply differently.
std::optional<std::string> PlainDesktopExecProgram(std::string_view entry);
