// The contract between the framework and its backends, on the headless backend: the dialog
// manager's rule for Enter, and what a control id that the template does not have answers.

#include <gtest/gtest.h>

#include "../support/dialog_host_contract.h"
#include "../tables/dialog_enter_table.h"
#include "platform/framework/framework.h"
#include "platform/headless/headless_ui.h"
#include "ui/resource_ids.h"
#include "ui/resources.h"

namespace {

DialogTemplate TemplateOf(const std::vector<EnterControl>& controls) {
    DialogTemplate dialog{1, false, "Enter", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {0, 0, 200, 100},
                          "MS Shell Dlg", 8, {}, {}};
    int y = 0;
    for (const EnterControl& control : controls) {
        const unsigned long style = (control.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON) | WS_TABSTOP;
        dialog.controls.push_back({control.id, control.pushButton ? ControlKind::kPushButton : ControlKind::kEdit,
                                   "", control.pushButton ? style : WS_TABSTOP | WS_BORDER, {10, y += 16, 50, 14}});
    }
    return dialog;
}

TEST(EnterKey, PressesWhatTheDialogManagerPresses) {
    for (const DialogEnterRow& row : kDialogEnterRows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EnterCommand(TemplateOf(row.controls), row.focused), row.command);
    }
    // With the focus nowhere, as with it in a field.
    EXPECT_EQ(EnterCommand(TemplateOf(kDialogEnterRows.front().controls), std::nullopt),
              kDialogEnterRows.front().command);
}

TEST(HeadlessDialogHost, AnswersUnknownControlsAsTheContractSays) {
    HeadlessUi ui;
    UnknownControlsProbe probe(IDC_EMULATOR_PATH, IDCANCEL, [](const std::string& what, bool held) {
        EXPECT_TRUE(held) << what;
    });
    EXPECT_EQ(ui.RunModalDialog(SetupDialogTemplate(), probe, nullptr), IDCANCEL);
}

}  // namespace
