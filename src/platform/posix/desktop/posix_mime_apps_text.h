#pragma once

// The desktop's choice of application per content type, kept in mimeapps.list: which entry
// opens a type by default, which entries are added to or removed from those that may open it.
// Pure functions on the file's bytes, which read the file as GIO does, through GLib's key-file
// reader:
//
//  - lines end in LF, or CR LF; a line ends for reading at a NUL byte; white space (blank, tab,
//    CR, FF) in front of a line is ignored; '#' begins a comment;
//  - groups "[Default Applications]", "[Added Associations]" and "[Removed Associations]" hold
//    lines "content/type=first.desktop;second.desktop;"; a group name is exactly what lies
//    between the brackets, and a group may be followed by blanks and tabs only; group names and
//    keys are case-sensitive; white space around the key is ignored, and in front of the value;
//  - the entries are what lies between the semicolons, exactly (blanks included), with `\;`,
//    `\s`, `\n`, `\t`, `\r` and `\\` as escapes;
//  - a line that is none of the above makes the whole file unreadable, and so does a key before
//    the first group.
//
// An edit keeps every line it does not change byte for byte, comments and other groups
// included, and in the lines it changes the entries it leaves, as they were spelt. Where GLib
// reads every entry of a line, korvlink's entry goes in front of the value's text and comes out
// of it again, so taking it out gives back the line as it was. It reaches
// every line of the type in every group of the name (a file may repeat them; the last counts).
// Entries GLib cannot read (bytes that are no UTF-8, an unknown escape) make it ignore the whole
// line, so an edited line drops them; a CR in an entry it keeps is written as the escape `\r`.
// New lines use the file's own line break (LF when it has none).
//
// Line ends that GLib cannot read, a CR without an LF (old Macintosh files; and korvlink
// itself once added lines so to such files), become LF where that makes the lines they end
// readable: a CR splits the line GLib sees when every part is then a line GLib can read (a CR
// after a NUL byte, which GLib does not read, never does). Without that, GLib reads such a file
// as one long line, or not at all, and ignores it.

#include <string>
#include <string_view>

// What a file is when nothing more is known about it than that it holds bytes.
inline constexpr char kUnknownContentType[] = "application/octet-stream";

// The file with `desktopId` as the default for `contentType`: first of its default entries,
// the previous ones kept after it; added to its associations and no longer removed from them.
// A missing line is added at the end of its group, a missing group at the end of the file,
// with Install's mark under its heading (a comment), so that --unregister can take the group
// out again.
std::string WithDefaultApplication(std::string_view file, std::string_view contentType,
                                   std::string_view desktopId);

// The file with `desktopId` taken out of the defaults and the added associations of
// `contentType`, so the default before it is the default again. A line left without entries
// goes (its group stays), unless the group repeats the type in other lines.
std::string WithoutDefaultApplication(std::string_view file, std::string_view contentType,
                                      std::string_view desktopId);

// The file without each group Install added (it carries Install's mark) that holds no line
// again, and without the line breaks Install put before it. A list Install made holds nothing
// then. Groups of an older Install, which carry no mark, stay.
std::string WithoutEmptyInstallGroups(std::string_view file);

// The same edits for a desktop's own list ("kde-mimeapps.list"), which holds only default
// applications and which GIO reads before mimeapps.list: korvlink first in each default line of
// the type that is there, and out again. No line or group is added (without one, mimeapps.list
// speaks for the type), and line ends stay as they are: only a list GLib reads is edited.
std::string WithDesktopListDefault(std::string_view file, std::string_view contentType, std::string_view desktopId);
std::string WithoutDesktopListDefault(std::string_view file, std::string_view contentType,
                                      std::string_view desktopId);

// Why GLib would not read the file at all (so no desktop sees a default in it), in words such as
// "line 3 is neither a group, a key nor a comment"; empty when it reads it. By the rules above: a
// byte order mark, a line in another encoding that is no comment, a key before the first group.
std::string WhyDesktopCannotRead(std::string_view file);

// The file with its CR line ends made LF where that makes its lines readable (see above);
// unchanged when it has no CR but in CR LF line ends.
std::string WithReadableLineEnds(std::string_view file);
