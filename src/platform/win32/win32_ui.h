#pragma once

// The Windows user interface: real message boxes, dialogs from the executable's own dialog
// resources, the common file-open dialog, the program's icon resource, and our help engine.
// Areas: win32_ui.cpp (boxes, file dialog, icon, help requests), win32_dialogs.cpp (modal
// dialogs, F1), win32_help_window.cpp (the help window).

#include "platform/ui.h"
#include "platform/win32/win32_help_window.h"

class Win32Ui : public Ui {
public:
    int ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                       unsigned type) override;
    // DialogBoxParamA on the resource numbered dialog.id. While any of our dialogs runs, F1 in
    // it goes to that dialog as a dialog key.
    int RunModalDialog(const DialogTemplate& dialog, DialogEvents& events, WindowHandle owner) override;
    // GetOpenFileNameA, Explorer style; the result is not limited to MAX_PATH.
    std::optional<std::string> RunOpenFileDialog(const FileDialogRequest& request,
                                                 WindowHandle owner) override;
    // The executable's icon resource numbered icon.id, at the system's icon size.
    IconHandle LoadAppIcon(const IconArt& icon) override;
    // Windows no longer has a help engine for our help files: our own window shows the topic.
    bool ShowHelpTopic(WindowHandle owner, const std::string& helpFile, unsigned long topic) override;
    bool CloseHelp(WindowHandle owner, const std::string& helpFile) override;

private:
    Win32HelpWindow m_help;
};
