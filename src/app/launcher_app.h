#pragma once

// The application object: with a document on the command line it opens it (launcher mode) and
// ends; without one it runs the setup dialog (setup mode) and ends.

#include "platform/framework/framework.h"

class CLauncherApp : public CWinApp {
public:
    // Runs launcher mode or setup mode; always false, so the process ends right after.
    bool InitInstance() override;
    int ExitInstance() override { return m_exitCode; }

    // Launcher mode. Returns 0 for an empty command-line tail (nothing done: setup mode follows),
    // else opens the document or reports why it cannot, and returns 1. In a dry run it writes
    // what it would do on standard output instead, and the exit code says whether anything
    // would start.
    int RunLauncher();

    // Unknown\shell\open\command, where Install writes this program's command.
    std::string ShellOpenCommandKey() const override;

    // Makes this executable the shell's open command for documents of no known type. A key or
    // file that cannot be written is left as it was and named in the result; the caller reports it.
    WriteResult InstallUnknownHandler();

private:
    int m_exitCode = 0;
};
