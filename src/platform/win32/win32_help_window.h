#pragma once

// Our help engine's window on Windows: one top-level window that shows one topic of a help file
// (platform/common/help_file.h) in a read-only text field, titled with the topic's title, its
// paragraphs wrapped to the window's width. It opens beside the program's outermost dialog,
// which owns it. Escape closes it. Its text is drawn for the scale of the screen it is on, and
// drawn anew when it moves to a screen of another scale.

#include <string>

#include "platform/ui.h"

class Win32HelpWindow {
public:
    Win32HelpWindow() = default;
    ~Win32HelpWindow();
    Win32HelpWindow(const Win32HelpWindow&) = delete;
    Win32HelpWindow& operator=(const Win32HelpWindow&) = delete;

    // Reads `helpFile` and shows topic `topic`, replacing the topic already shown, and brings
    // the window to the front; a new window opens beside `asking`'s outermost owner (the window
    // itself when it has none). False, with nothing changed, when the file cannot be read or has
    // no such topic, or the window cannot be created.
    bool ShowTopic(const std::string& helpFile, unsigned long topic, WindowHandle asking);
    // Closes the window, if it is open.
    void Close();
    // The icon the window shows from now on: the program's own.
    void UseIcon(IconHandle icon) { m_icon = icon; }
    // The window while it is open, else null.
    WindowHandle Handle() const { return m_window; }

private:
    friend class Win32HelpWindowProcedure;

    WindowHandle m_window = nullptr;
    IconHandle m_icon = nullptr;
    // The text's font, for the window's present scale; the window's while it is open.
    void* m_font = nullptr;
};
