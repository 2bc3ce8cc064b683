#pragma once

// What Enter presses in a dialog, by the control that has the focus. Shared by the unit test of
// the framework's rule and by the Wine check, which builds the same dialogs and has the real
// dialog manager answer the same key.

#include <vector>

struct EnterControl {
    int id;
    bool pushButton;     // else an edit
    bool defaultButton;  // BS_DEFPUSHBUTTON
};

struct DialogEnterRow {
    const char* name;
    std::vector<EnterControl> controls;  // in template order, every one a tab stop
    int focused;                         // the control that has the focus
    int command;                         // the command Enter sends
};

namespace dialog_enter {
constexpr int kOk = 1, kCancel = 2, kField = 10, kButton = 11, kDefault = 12;
constexpr EnterControl kEdit{kField, false, false};
constexpr EnterControl kPlain{kButton, true, false};
constexpr EnterControl kDefaultButton{kDefault, true, true};
constexpr EnterControl kOkButton{kOk, true, false};
constexpr EnterControl kCancelButton{kCancel, true, false};
}  // namespace dialog_enter

inline const std::vector<DialogEnterRow> kDialogEnterRows = [] {
    using namespace dialog_enter;
    const std::vector<EnterControl> usual = {kEdit, kPlain, kDefaultButton, kOkButton, kCancelButton};
    return std::vector<DialogEnterRow>{
        {"in a field: the default button", usual, kField, kDefault},
        {"on a push button: that button", usual, kButton, kButton},
        {"on the default button: itself", usual, kDefault, kDefault},
        {"on Cancel: Cancel", usual, kCancel, kCancel},
        {"no default button: OK", {kEdit, kPlain, kOkButton}, kField, kOk},
        {"no default and no OK button: OK all the same", {kEdit, kPlain}, kField, kOk},
        {"two default buttons: the last", {kEdit, {kButton, true, true}, kDefaultButton}, kField, kDefault},
    };
}();
