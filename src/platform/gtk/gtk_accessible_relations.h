#pragma once

// What a screen reader is told about each control of a dialog, derived from the template's
// layout: who names a field, and which text explains it. Windows' dialog manager has no such
// links; a user sees them from where the controls stand, and these rules read them from there.

#include <vector>

#include "platform/dialog_template.h"

// A closed drop-down combo box shows only its field, as tall as a one-line edit of the template
// (the usual 14 units); the rest of its height is the list.
inline constexpr int kClosedComboHeight = 14;

// The rectangle of what the control shows while the dialog is at rest.
DialogRect ShownRect(const ControlTemplate& control);

// For one control of a template, indexes into its controls; -1 for none.
struct ControlRelations {
    int labels = -1;     // a static text with a mnemonic: the next tab stop, which it focuses
    int namedBy = -1;    // a field (edit, combo box) no mnemonic labels: the group box around it
    int describes = -1;  // a static text without a mnemonic: the one field of its group box
};

// One entry per control of the template, in its order.
std::vector<ControlRelations> AccessibleRelations(const DialogTemplate& dialog);
