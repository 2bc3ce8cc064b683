// The Linux entry point: korvlink's options, else the POSIX services and the user interface,
// handed to the framework. The GTK module is loaded only when a window is needed (launcher mode
// mostly needs none).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/framework/framework.h"
#include "platform/install_layout.h"
#include "platform/posix/rules/posix_command_line_options.h"
#include "platform/posix/desktop/posix_desktop_unregistration.h"
#include "platform/posix/services/posix_lazy_ui.h"
#include "platform/posix/services/posix_print.h"
#include "platform/posix/services/posix_system.h"

namespace {

// Started with a standard stream closed (`korvlink doc 2>&-`), the next file korvlink opened
// would take that number, and its messages would go into that file (a settings file, the X
// connection). Each closed one is opened on /dev/null before anything else opens a file, so
// messages go nowhere and the started program gets three open streams, as programs expect.
void OpenClosedStandardStreams() {
    for (int fd = 0; fd <= 2; ++fd) {
        struct stat status {};
        if (fstat(fd, &status) == 0 || errno != EBADF) continue;
        // open() takes the lowest free number, which is this one.
        if (open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0) == fd) continue;
        // No /dev/null (a bare chroot): a descriptor that takes no data holds the number.
        open("/", O_PATH | O_DIRECTORY);
    }
}

int Print(std::FILE* stream, const std::string& text, int status) {
    return PrintAndFlush(stream, text) ? status : 1;
}

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    const std::string program = argc > 0 ? argv[0] : kProgramName;
    const PosixCommandLine line =
        ParseCommandLineOptions(std::vector<std::string>(argv + (argc > 0 ? 1 : 0), argv + argc), EntryExists);
    switch (line.command) {
        case PosixCommand::kHelp:
            return Print(stdout, UsageText(kProgramName), 0);
        case PosixCommand::kVersion:
            return Print(stdout, std::string(kProgramName) + " " + kProgramVersion + "\n", 0);
        case PosixCommand::kUnregister: {
            // Undoes Install; a message box tells it when there is no terminal (the menu's action).
            PosixSystem system(std::vector<std::string>{program});
            LazyUi ui(GtkModulePath(system.ModuleFileName()), kProgramName);
            return UnregisterFromDesktop(std::string("HKEY_CLASSES_ROOT\\") + AfxGetApp()->ShellOpenCommandKey(), ui);
        }
        case PosixCommand::kUsageError:
            return Print(stderr, std::string(kProgramName) + ": " + line.error + "\nTry '" + kProgramName + " --help'.\n",
                         kExitUsage);
        case PosixCommand::kOpen:
        case PosixCommand::kDryRun:
            break;
    }
    // Launcher mode on the document, or setup mode, as without options. A dry run is launcher
    // mode on its file, as a file manager would start korvlink on it, told instead of done.
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), line.arguments.begin(), line.arguments.end());
    PosixSystem system(std::move(arguments));
    if (line.command == PosixCommand::kDryRun) system.MakeDryRun();
    LazyUi ui(GtkModulePath(system.ModuleFileName()), kProgramName);
    return AfxWinMain(*AfxGetApp(), system, ui);
}
