// Checks the dialog rules our framework imitates against Windows' own dialog manager, and our
// Win32 dialog host against the contract every backend keeps:
//  - what Enter presses (tables/dialog_enter_table.h): each row's dialog is built in memory, its
//    control given the focus the dialog manager's way, and Enter handed to IsDialogMessage;
//  - what a control id that the template does not have answers (support/dialog_host_contract.h),
//    in the setup dialog run by Win32Ui from the executable's own resources.
//
//   korvlink_dialog_contract

#include <string>
#include <vector>

#include "platform/win32/win32_ui.h"
#include "support/dialog_host_contract.h"
#include "tables/dialog_enter_table.h"
#include "ui/resource_ids.h"
#include "ui/resources.h"
#include "windows_test_support.h"

namespace {

// A dialog template in memory (DLGTEMPLATE and its items), with buttons and edits only.
class TemplateInMemory {
public:
    explicit TemplateInMemory(const std::vector<EnterControl>& controls) {
        Dword(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE);
        Dword(0);
        Word(static_cast<int>(controls.size()));
        for (const int value : {0, 0, 160, 20 + 16 * static_cast<int>(controls.size())}) Word(value);
        Word(0);  // no menu
        Word(0);  // the dialog class
        Word(0);  // no title
        int y = 4;
        for (const EnterControl& control : controls) {
            if (m_words.size() % 2 != 0) Word(0);  // items start on a DWORD
            const DWORD kind = control.defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
            Dword(WS_CHILD | WS_VISIBLE | WS_TABSTOP | (control.pushButton ? kind : WS_BORDER | ES_AUTOHSCROLL));
            Dword(0);
            for (const int value : {4, y, 100, 14}) Word(value);
            y += 16;
            Word(control.id);
            Word(0xFFFF);
            Word(control.pushButton ? 0x0080 : 0x0081);  // the predefined button and edit classes
            Word(0);  // no text
            Word(0);  // no creation data
        }
    }
    const DLGTEMPLATE* Get() const { return reinterpret_cast<const DLGTEMPLATE*>(m_words.data()); }

private:
    // Coordinates are signed, the rest unsigned: each is stored as its 16 bits.
    void Word(int value) { m_words.push_back(static_cast<WORD>(value)); }
    void Dword(DWORD value) {
        Word(static_cast<int>(value & 0xFFFF));
        Word(static_cast<int>(value >> 16));
    }
    std::vector<WORD> m_words;
};

// The commands a dialog receives: button clicks and the dialog manager's own (notification 0).
INT_PTR CALLBACK RecordCommands(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        return TRUE;
    }
    auto* commands = reinterpret_cast<std::vector<int>*>(GetWindowLongPtrA(dialog, DWLP_USER));
    if (message == WM_COMMAND && HIWORD(wParam) == 0 && commands != nullptr) {
        commands->push_back(LOWORD(wParam));
        return TRUE;
    }
    return FALSE;
}

void CheckEnter(Checks& checks) {
    checks.Context("Enter");
    for (const DialogEnterRow& row : kDialogEnterRows) {
        const TemplateInMemory dialogTemplate(row.controls);
        std::vector<int> commands;
        const HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), dialogTemplate.Get(), nullptr,
                                                       RecordCommands, reinterpret_cast<LPARAM>(&commands));
        if (!checks.True(std::string(row.name) + ": the dialog opens", dialog != nullptr)) continue;
        // As Tab would: a push button with the focus becomes the default one meanwhile.
        SendMessageA(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, row.focused)), TRUE);
        checks.True(std::string(row.name) + ": the control has the focus", GetFocus() == GetDlgItem(dialog, row.focused));
        commands.clear();
        MSG enter = {};
        enter.hwnd = GetFocus();
        enter.message = WM_KEYDOWN;
        enter.wParam = VK_RETURN;
        enter.lParam = 0x001C0001;  // one press, scan code 0x1C
        checks.True(std::string(row.name) + ": the dialog manager takes Enter", IsDialogMessageA(dialog, &enter) != FALSE);
        checks.Equal(row.name, commands.size() == 1 ? std::to_string(commands[0]) : std::to_string(commands.size()) + " commands",
                     std::to_string(row.command));
        DestroyWindow(dialog);
    }
}

void CheckUnknownControlIds(Checks& checks) {
    checks.Context("unknown controls");
    Win32Ui ui;
    UnknownControlsProbe probe(IDC_EMULATOR_PATH, 77, [&checks](const std::string& what, bool held) {
        checks.True(what, held);
    });
    checks.Equal("the setup dialog ran and ended", std::to_string(ui.RunModalDialog(SetupDialogTemplate(), probe, nullptr)),
                 std::string("77"));
}

}  // namespace

int main() {
    Checks checks;
    CheckEnter(checks);
    CheckUnknownControlIds(checks);
    std::printf("dialog contract: %zu Enter row(s), %d failure(s)\n", kDialogEnterRows.size(), checks.Failures());
    return checks.ExitCode();
}
