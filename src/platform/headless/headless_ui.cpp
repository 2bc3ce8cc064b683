/*
 * A test double for Ui that needs no windowing system. Each call is appended to a public record
 * vector. A modal call counts itself into the m_disabledBy of the open dialog that owns it while
 * it runs. RunModalDialog builds a Dialog on its own stack and pushes it onto m_open, so nested
 * calls can find their owner by handle. It then lets the events object set the dialog up and runs
 * at most one queued script, which drives the dialog through its user methods. Those methods act
 * only while the dialog is enabled and has no result. The DialogHost methods let the event code
 * read and change the modelled controls.
 */
#include "platform/headless/headless_ui.h"

#include <cstdint>
#include <stdexcept>

#include "platform/win_constants.h"

namespace {

// Turns the counter into an opaque handle; since m_nextHandle only grows from 1, each dialog run
// gets a distinct non-null handle.
WindowHandle HandleFrom(int number) { return reinterpret_cast<WindowHandle>(static_cast<std::intptr_t>(number)); }

}  // namespace

// --- HeadlessUi -----------------------------------------------------------------------------------

HeadlessUi::Dialog* HeadlessUi::OpenDialog(WindowHandle owner) const {
    // With nested dialogs m_open holds each one still open; a handle of no open dialog, such as a
    // null owner, yields null, and Disable and Enable then do nothing.
    for (Dialog* dialog : m_open) {
        if (dialog->Handle() == owner) return dialog;
    }
    return nullptr;
}

void HeadlessUi::Disable(Dialog* owner) {
    if (owner == nullptr) return;
    // A count rather than a flag, so two modal windows over the same owner (say a box opened from
    // whileMessageBoxShows) keep it disabled until both end: 1, 2, back to 1, then 0.
    ++owner->m_disabledBy;
    // Enable does not give the focus back; the code that opened the modal window must set it
    // again.
    owner->m_focused.reset();
}

void HeadlessUi::Enable(Dialog* owner) {
    if (owner != nullptr) --owner->m_disabledBy;
}

int HeadlessUi::ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                               unsigned type) {
    // Pushed before the callback runs so that back() is this very box.
    messageBoxes.push_back({owner, text, caption, type});
    // The box is modal to its owner, which takes no input meanwhile.
    Dialog* ownerDialog = OpenDialog(owner);
    Disable(ownerDialog);
    // Runs while the owner is disabled, so actions made through the owner's Dialog in the callback
    // are ignored.
    if (whileMessageBoxShows) whileMessageBoxShows(messageBoxes.back());
    Enable(ownerDialog);
    // The answer is IDOK whatever buttons `type` asks for.
    return IDOK;
}

// Scripts for one template run first in, first out, one per dialog opened.
void HeadlessUi::WhenDialogOpens(int templateId, Script script) { m_scripts[templateId].push_back(std::move(script)); }

int HeadlessUi::RunModalDialog(const DialogTemplate& dialog, DialogEvents& events, WindowHandle owner) {
    // A dialog that cannot be created gets no events at all and is recorded with result -1.
    if (dialogsCannotBeCreated) {
        dialogRuns.push_back({dialog.id, owner, -1});
        return -1;
    }
    // The window lives in this frame; its pointer in m_open is valid only until the pop below.
    Dialog window(*this, dialog, events, HandleFrom(m_nextHandle++));
    Dialog* ownerDialog = OpenDialog(owner);
    Disable(ownerDialog);
    m_open.push_back(&window);

    // When OnDialogCreated asks for it, the focus goes to the first control in template order that
    // SetFocusItem accepts: one with an id, visible, and with WS_TABSTOP.
    window.m_focusFirst = events.OnDialogCreated(window);
    if (window.m_focusFirst) {
        for (const ControlTemplate& control : dialog.controls) {
            if (window.SetFocusItem(control.id)) break;
        }
    }
    // OnDialogCreated may already have ended the dialog through EndDialog; then no script is used
    // up.
    if (!window.m_result) {
        std::deque<Script>& scripts = m_scripts[dialog.id];
        if (!scripts.empty()) {
            // Taken off the queue before it runs, so a nested dialog of the same template opened
            // by the script gets the next script.
            Script script = std::move(scripts.front());
            scripts.pop_front();
            script(window);
        }
        if (!window.m_result) {
            errors.push_back("dialog " + std::to_string(dialog.id) + " was left open");
            window.m_result = IDCANCEL;
        }
    }
    // The window is destroyed with its controls still holding their texts.
    events.OnDialogDestroyed();

    // Dialogs nested inside this one have all returned by now, so this window is the last entry.
    m_open.pop_back();
    Enable(ownerDialog);
    // Recorded after the run, so nested runs appear in dialogRuns before the one that owns them.
    dialogRuns.push_back({dialog.id, owner, *window.m_result});
    return *window.m_result;
}

std::optional<std::string> HeadlessUi::RunOpenFileDialog(const FileDialogRequest& request, WindowHandle owner) {
    fileDialogs.push_back({request, owner});
    // Modal to its owner: it answers at once, but takes the owner's focus all the same.
    Dialog* ownerDialog = OpenDialog(owner);
    // Disable then Enable at once: the counter ends where it was, but the owner has lost its
    // focus.
    Disable(ownerDialog);
    Enable(ownerDialog);
    // An empty queue means Cancel, as does a queued nullopt.
    if (fileDialogAnswers.empty()) return std::nullopt;
    std::optional<std::string> answer = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    return answer;
}

// std::map nodes do not move, so the same icon id yields the same handle on every call.
IconHandle HeadlessUi::LoadAppIcon(const IconArt& icon) { return &m_icons[icon.id]; }

bool HeadlessUi::ShowHelpTopic(WindowHandle owner, const std::string& helpFile, unsigned long topic) {
    helpCalls.push_back({owner, helpFile, topic});
    return helpEngineWorks;
}

bool HeadlessUi::CloseHelp(WindowHandle owner, const std::string& helpFile) {
    // A missing topic marks this call as closing help.
    helpCalls.push_back({owner, helpFile, std::nullopt});
    return helpEngineWorks;
}

// --- HeadlessUi::Dialog ---------------------------------------------------------------------------

HeadlessUi::Dialog::Dialog(HeadlessUi& ui, const DialogTemplate& dialog, DialogEvents& events,
                           WindowHandle handle)
    : m_ui(ui), m_template(dialog), m_events(events), m_handle(handle) {
    // Controls without an id are left out of the model, so Find never returns them and they cannot
    // take the focus.
    for (const ControlTemplate& control : dialog.controls) {
        if (control.id == kNoControlId) continue;
        Control& model = m_controls[control.id];
        model.control = &control;
        model.text = control.text;
        // Only combo boxes get a list, sorted when the template has CBS_SORT; the combo methods
        // return -1 for any other control.
        if (control.kind == ControlKind::kComboBox) model.list.emplace((control.style & CBS_SORT) != 0);
    }
}

HeadlessUi::Dialog::Control* HeadlessUi::Dialog::Find(int id) {
    const auto found = m_controls.find(id);
    return found != m_controls.end() ? &found->second : nullptr;
}

const HeadlessUi::Dialog::Control* HeadlessUi::Dialog::Find(int id) const {
    return const_cast<Dialog*>(this)->Find(id);
}

const HeadlessUi::Dialog::Control& HeadlessUi::Dialog::At(int id) const {
    const Control* control = Find(id);
    // Unlike Find, an unknown id here throws.
    if (control == nullptr) throw std::out_of_range("no control " + std::to_string(id));
    return *control;
}

// --- What the user does -----------------------------------------------------------------------------

void HeadlessUi::Dialog::Type(int id, const std::string& text) {
    // While the dialog is disabled or ended, even an unknown id is silently ignored.
    if (Accepts() && !SetItemText(id, text)) throw std::out_of_range("no control " + std::to_string(id));
}

void HeadlessUi::Dialog::Click(int id) {
    // A click on a hidden control is dropped; an unknown id throws through Visible.
    if (Accepts() && Visible(id)) m_events.OnDialogCommand(id);
}

void HeadlessUi::Dialog::Focus(int id) {
    if (Accepts() && !SetFocusItem(id)) m_ui.errors.push_back("control " + std::to_string(id) + " cannot take the focus");
}

void HeadlessUi::Dialog::PressEnter() {
    if (Accepts()) m_events.OnDialogKey(DialogKey::kEnter, false);
}

void HeadlessUi::Dialog::PressEscape() {
    if (Accepts()) m_events.OnDialogKey(DialogKey::kEscape, false);
}

void HeadlessUi::Dialog::PressF1(bool withShiftCtrlOrAlt) {
    if (Accepts()) m_events.OnDialogKey(DialogKey::kF1, withShiftCtrlOrAlt);
}

// Closing goes through the system menu's SC_CLOSE command, as the title bar's button does.
void HeadlessUi::Dialog::Close() { ChooseSystemMenu(SC_CLOSE); }

void HeadlessUi::Dialog::ChooseSystemMenu(unsigned commandId) {
    // Left to the platform, a command would move or minimise the window, which is not modelled.
    if (Accepts()) m_events.OnDialogSysCommand(commandId);
}

// Not gated by Accepts: a disabled dialog can still be minimised and painted.
void HeadlessUi::Dialog::Minimize(Size clientSize) {
    m_iconic = true;
    m_clientSize = clientSize;
    Paint();
}

void HeadlessUi::Dialog::Paint() {
    // Cleared first, so PaintLog shows only the latest paint; false from OnDialogPaint means the
    // platform painted.
    m_paintLog.clear();
    if (!m_events.OnDialogPaint()) m_paintLog.push_back("default");
}

// --- What the user sees -----------------------------------------------------------------------------

bool HeadlessUi::Dialog::Visible(int id) const { return At(id).visible; }

// Throws bad_optional_access for a control that is not a combo box.
std::vector<std::string> HeadlessUi::Dialog::ListItems(int id) const { return At(id).list.value().Items(); }

// --- DialogHost ------------------------------------------------------------------------------------

std::string HeadlessUi::Dialog::GetItemText(int id) const {
    const Control* control = Find(id);
    return control != nullptr ? control->text : std::string();
}

bool HeadlessUi::Dialog::SetItemText(int id, const std::string& text) {
    Control* control = Find(id);
    if (control == nullptr) return false;
    control->text = text;
    return true;
}

bool HeadlessUi::Dialog::ShowItem(int id, bool show) {
    Control* control = Find(id);
    if (control == nullptr) return false;
    control->visible = show;
    // A hidden control loses the focus.
    if (!show && m_focused == id) m_focused.reset();
    return true;
}

int HeadlessUi::Dialog::ComboFindString(int id, int startAfter, const std::string& text) const {
    const Control* control = Find(id);
    return control != nullptr && control->list ? control->list->FindPrefix(startAfter, text) : -1;
}

int HeadlessUi::Dialog::ComboAddString(int id, const std::string& text) {
    Control* control = Find(id);
    if (control == nullptr || !control->list) return -1;
    // Checked after the id, so an unknown control still gives -1.
    if (m_ui.combosRefuseItems) return -2;  // CB_ERRSPACE
    return control->list->Add(text);
}

int HeadlessUi::Dialog::ComboSetCurSel(int id, int index) {
    Control* combo = Find(id);
    if (combo == nullptr || !combo->list) return -1;
    // With 3 entries, index 3 or -1 returns -1 and leaves the field's text as it was.
    if (index < 0 || index >= combo->list->Count()) return -1;
    // The field shows the selected entry's whole text.
    combo->text = combo->list->Items()[static_cast<std::size_t>(index)];
    return index;
}

bool HeadlessUi::Dialog::SetFocusItem(int id) {
    const Control* control = Find(id);
    if (control == nullptr || !control->visible || (control->control->style & WS_TABSTOP) == 0) return false;
    m_focused = id;
    return true;
}

bool HeadlessUi::Dialog::HasSystemMenu() const { return (m_template.style & WS_SYSMENU) != 0; }

bool HeadlessUi::Dialog::AppendSystemMenuItem(unsigned flags, unsigned commandId, const std::string& text) {
    // Items can be added only when the template style has WS_SYSMENU.
    if (!HasSystemMenu()) return false;
    m_systemMenu.push_back({flags, commandId, text});
    return true;
}

void HeadlessUi::Dialog::DrawIcon(int x, int y, IconHandle icon) {
    // The icon is told apart only by comparing it with the handle last set as the large one.
    m_paintLog.push_back("icon " + std::to_string(x) + "," + std::to_string(y) +
                         (icon == m_largeIcon ? " (window icon)" : " (other icon)"));
}

void HeadlessUi::Dialog::EndDialog(int result) {
    // The first result wins: an EndDialog after OK is ignored, and the dialog keeps IDOK.
    if (!m_result) m_result = result;
}
