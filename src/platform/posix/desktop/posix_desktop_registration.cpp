// The shell registration on Linux: the registry key goes to a REGEDIT4 file beside the profile,
// and korvlink becomes the desktop's default application for files of no known type
// (application/octet-stream) and for resource forks, which is how a Linux desktop asks what
// opens such a file. posix_desktop_unregistration.cpp undoes it.

#include <cstdio>

#include "platform/install_layout.h"
#include "platform/posix/desktop/posix_desktop_entry.h"
#include "platform/posix/desktop/posix_desktop_files.h"
#include "platform/posix/desktop/posix_mime_apps_text.h"
#include "platform/posix/desktop/posix_mime_package.h"
#include "platform/posix/desktop/posix_reg_text.h"
#include "platform/posix/services/posix_safe_files.h"
#include "platform/posix/services/posix_system.h"

namespace {

// The resource forks' type, for this user when the system does not know it already: from a
// build tree, or a copy installed under ~/.local (whose own file, when it lies where the user's
// would go, is left as it is). The database is rebuilt either way, as nobody else does that
// for the user's folder. Any other file there that lacks Install's mark is someone else's, which
// Install keeps and names, as it names a file it cannot write.
WriteResult AddMimeType(const std::string& executable) {
    if (MimeTypeInstalledForSystem(executable)) return WriteResult();
    const std::string package = UserMimePackagePath();
    if (!SameExistingFile(package, InstalledMimePackagePath(executable))) {
        const FileRead existing = ReadRegularFile(package);
        if (existing.outcome == FileRead::Outcome::kRead && !IsUserMimePackage(existing.bytes)) {
            return WriteFailed(package, kKeptNotInstalls);
        }
        // Looked at again under the writer's lock: one that came in between is kept too.
        WriteResult written = UpdateFileAtomically(package, [](std::string_view old) {
            return old.empty() || IsUserMimePackage(old) ? UserMimePackageText() : std::string(old);
        });
        if (!written.Written()) return written;
    }
    return RefreshUserMimeDatabase();
}

// mimeapps.list with korvlink first for its types; refused when the desktop could not read it
// even then, as nothing Install writes there would make korvlink the default.
FileEdit RegisteredMimeAppsList(std::string_view old) {
    std::string list = WithReadableLineEnds(old);
    if (const std::string why = WhyDesktopCannotRead(list); !why.empty()) {
        return FileEdit{std::string(old), "The desktop cannot read this file: " + why};
    }
    for (const char* type : kClaimedContentTypes) list = WithDefaultApplication(list, type, kDesktopEntryName);
    return FileEdit{list, std::string()};
}

// The user's own entry, naming korvlink (or the link to it) as every opener can start it.
// Whether there is now an entry for the defaults to name; `result` says what failed.
bool WriteUserEntry(const std::string& executable, WriteResult& result) {
    const std::string link = DesktopLinkPath();
    std::string program = executable;
    switch (ChooseDesktopProgram(executable, link)) {
        case DesktopProgram::kExecutable:
            // A link left from a registration that needed one; anything else there is not ours.
            RemoveSymbolicLink(link);
            break;
        case DesktopProgram::kLink:
            if (WriteResult placed = PlaceSymbolicLink(link, executable); !placed.Written()) {
                result.Add(placed);
                return false;
            }
            program = link;
            break;
        case DesktopProgram::kNeither:
            std::fprintf(stderr, "%s: not registered with the desktop, which cannot start a program at %s\n",
                         kProgramName, executable.c_str());
            return false;
    }
    const std::string entry = *DesktopExecProgram(program);
    const WriteResult written =
        UpdateFileAtomically(DesktopEntryPath(), [&](std::string_view) { return DesktopEntryText(entry, program); });
    result.Add(written);
    return written.Written();
}

// The package's entry, which the defaults name instead of one of the user's: removing the
// package removes it, and every opener then passes over the defaults by itself, where a user's
// entry would be left naming a program that is gone. A user's entry of the same name (from an
// earlier Install) would hide it, and goes, with the link it may have needed.
bool UseInstalledEntry(WriteResult& result) {
    RemoveSymbolicLink(DesktopLinkPath());
    const WriteResult removed = RemoveFile(DesktopEntryPath());
    result.Add(removed);
    return removed.Written();
}

// The desktop entry, the type, the defaults in mimeapps.list and in the desktops' own lists, the
// cache. Every step that fails leaves its file as it was; the defaults are set only when the
// entry they name is the one openers find. The type is a step of its own: without it, resource
// forks that look binary still arrive.
WriteResult RegisterWithDesktop(const std::string& executable) {
    WriteResult result;
    const bool entry =
        DesktopEntryInstalledForSystem(executable) ? UseInstalledEntry(result) : WriteUserEntry(executable, result);
    if (!entry) return result;
    result.Add(AddMimeType(executable));
    result.Add(EditFileAtomically(MimeAppsListPath(), RegisteredMimeAppsList));
    for (const std::string& path : DesktopMimeAppsListPaths()) {
        result.Add(UpdateFileAtomically(path, [](std::string_view old) {
            // One GLib does not read speaks for no desktop, and is left as it is.
            if (!WhyDesktopCannotRead(old).empty()) return std::string(old);
            std::string list(old);
            for (const char* type : kClaimedContentTypes) list = WithDesktopListDefault(list, type, kDesktopEntryName);
            return list;
        }));
    }
    RefreshDesktopDatabase();
    return result;
}

}  // namespace

WriteResult PosixSystem::WriteShellOpenCommand(const std::string& keyPath, const std::string& command) {
    WriteResult written = UpdateFileAtomically(RegistryFilePath(), [&](std::string_view old) {
        return WithRegDefaultValue(old, "HKEY_CLASSES_ROOT\\" + keyPath, command);
    });
    // What the registry key means to Windows, the desktop entry means to a Linux desktop. Both
    // name this program: `command` is its open command, built from ModuleFileName(). The
    // desktop's files are written whether the key could be or not: they are what opens documents.
    written.Add(RegisterWithDesktop(ModuleFileName()));
    return written;
}
