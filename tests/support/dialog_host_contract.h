#pragma once

// What every backend's DialogHost answers for a control id that the template does not have, and
// for a combo-box operation on a control that is no combo box (platform/ui.h). The headless, GTK
// and Windows checks run it in a dialog that has just been created; `check` reports each answer.

#include <functional>
#include <string>

#include "platform/ui.h"

using ContractCheck = std::function<void(const std::string& what, bool held)>;

// Checks `host` and ends its dialog with `result`. `editId` names an edit with a text in it.
inline void CheckUnknownControls(DialogHost& host, int editId, int result, const ContractCheck& check) {
    const std::string editText = host.GetItemText(editId);
    const std::optional<int> focused = host.FocusedItem();
    for (const int id : {kNoControlId, 0, 4242}) {
        const std::string name = "control " + std::to_string(id) + ": ";
        check(name + "its text is empty", host.GetItemText(id).empty());
        check(name + "setting its text fails", !host.SetItemText(id, "x"));
        check(name + "showing it fails", !host.ShowItem(id, true));
        check(name + "it takes no focus", !host.SetFocusItem(id));
        check(name + "finding in its list gives -1", host.ComboFindString(id, -1, "x") == -1);
        check(name + "adding to its list gives -1", host.ComboAddString(id, "x") == -1);
        check(name + "selecting in its list gives -1", host.ComboSetCurSel(id, 0) == -1);
    }
    check("an edit: finding in its list gives -1", host.ComboFindString(editId, -1, editText) == -1);
    check("an edit: adding to its list gives -1", host.ComboAddString(editId, "x") == -1);
    check("an edit: selecting in its list gives -1", host.ComboSetCurSel(editId, 0) == -1);
    check("the edit keeps its text", host.GetItemText(editId) == editText);
    check("the focus stays where it was", host.FocusedItem() == focused);
    host.EndDialog(result);
}

// A dialog's events that run the check as the dialog is created and end it at once.
class UnknownControlsProbe : public DialogEvents {
public:
    UnknownControlsProbe(int editId, int result, ContractCheck check)
        : m_editId(editId), m_result(result), m_check(std::move(check)) {}

    bool OnDialogCreated(DialogHost& host) override {
        host.SetItemText(m_editId, "kept");
        CheckUnknownControls(host, m_editId, m_result, m_check);
        return true;
    }
    bool OnDialogCommand(int) override { return false; }
    bool OnDialogSysCommand(unsigned) override { return false; }
    void OnDialogKey(DialogKey, bool) override {}
    bool OnDialogPaint() override { return false; }
    IconHandle OnDialogQueryDragIcon() override { return nullptr; }
    void OnDialogDestroyed() override {}

private:
    int m_editId;
    int m_result;
    ContractCheck m_check;
};
