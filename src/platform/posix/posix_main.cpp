// The Linux entry point: the POSIX services and the user interface, handed to the framework.
// The GTK module is loaded only when a window is needed (launcher mode mostly needs none).

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "config/shell_registration.h"
#include "platform/framework/framework.h"
#include "platform/install_layout.h"
#include "platform/posix/posix_desktop_unregistration.h"
#include "platform/posix/posix_lazy_ui.h"
#include "platform/posix/posix_system.h"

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

}  // namespace

int main(int argc, char** argv) {
    OpenClosedStandardStreams();
    PosixSystem system(argc, argv);
    LazyUi ui(GtkModulePath(system.ModuleFileName()), kProgramName);
    // An option only when no document of that name is there to open.
    if (argc == 2 && std::strcmp(argv[1], "--unregister") == 0 && !system.PathIsPresent(argv[1])) {
        return UnregisterFromDesktop(std::string("HKEY_CLASSES_ROOT\\") + kUnknownOpenCommandKey, ui);
    }
    return AfxWinMain(*AfxGetApp(), system, ui);
}
