/*
 * Derives the screen-reader links between a dialog's controls from the template's geometry and
 * styles alone. Each control's group is the smallest group box that encloses its shown rectangle.
 * Mnemonic texts label the next tab stop, unlabelled fields are named after their group box, and a
 * text without a mnemonic describes its box's only field. The labels are found in a first pass
 * because the naming pass checks them for every field.
 */
#include "platform/gtk/gtk_accessible_relations.h"

#include <algorithm>

#include "platform/gtk/gtk_label_text.h"
#include "platform/win_constants.h"

namespace {

bool IsField(const ControlTemplate& control) {
    return control.kind == ControlKind::kEdit || control.kind == ControlKind::kComboBox;
}

// Edges may touch: a box at x=10 with width 100 contains an inner rect that ends at x=110.
bool Contains(const DialogRect& outer, const DialogRect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

// The smallest group box that holds the control, or -1.
int GroupOf(const DialogTemplate& dialog, std::size_t index) {
    const DialogRect shown = ShownRect(dialog.controls[index]);
    int group = -1;
    long groupArea = 0;
    for (std::size_t i = 0; i < dialog.controls.size(); ++i) {
        const ControlTemplate& box = dialog.controls[i];
        // The box must hold the shown rect, so a combo box's list height does not push it out of
        // its box.
        if (i == index || box.kind != ControlKind::kGroupBox || !Contains(box.rect, shown)) continue;
        const long area = static_cast<long>(box.rect.width) * box.rect.height;
        // Only a strictly smaller area wins, so of two equal boxes the first in template order is
        // kept.
        if (group < 0 || area < groupArea) {
            group = static_cast<int>(i);
            groupArea = area;
        }
    }
    return group;
}

bool HasMnemonic(const ControlTemplate& control) {
    return control.kind == ControlKind::kStaticText && (control.style & SS_NOPREFIX) == 0 &&
           TextHasMnemonic(control.text);
}

}  // namespace

DialogRect ShownRect(const ControlTemplate& control) {
    DialogRect rect = control.rect;
    // A combo of height 60 shows 14, while one of height 12 keeps 12.
    if (control.kind == ControlKind::kComboBox) rect.height = std::min(rect.height, kClosedComboHeight);
    return rect;
}

std::vector<ControlRelations> AccessibleRelations(const DialogTemplate& dialog) {
    const std::size_t count = dialog.controls.size();
    std::vector<ControlRelations> relations(count);
    std::vector<int> groups(count);
    for (std::size_t i = 0; i < count; ++i) groups[i] = GroupOf(dialog, i);

    // As on Windows, a static text's mnemonic focuses the next tab stop; without one, the text
    // labels nothing.
    for (std::size_t i = 0; i < count; ++i) {
        if (!HasMnemonic(dialog.controls[i])) continue;
        for (std::size_t next = i + 1; next < count; ++next) {
            // The nearest later control with WS_TABSTOP is taken, whatever its kind; the search
            // does not wrap to the start.
            if ((dialog.controls[next].style & WS_TABSTOP) != 0) {
                relations[i].labels = static_cast<int>(next);
                break;
            }
        }
    }
    for (std::size_t i = 0; i < count; ++i) {
        const ControlTemplate& control = dialog.controls[i];
        if (IsField(control) && groups[i] >= 0) {
            const bool labelled = std::any_of(relations.begin(), relations.end(),
                                              [&](const ControlRelations& r) { return r.labels == static_cast<int>(i); });
            if (!labelled) relations[i].namedBy = groups[i];
        }
        if (control.kind != ControlKind::kStaticText || HasMnemonic(control) || groups[i] < 0) continue;
        // The text explains its group box's field when the box holds exactly one.
        int field = -1, fields = 0;
        for (std::size_t other = 0; other < count; ++other) {
            // groups[i] is non-negative here, so controls outside any box never count as this
            // text's fields.
            if (groups[other] == groups[i] && IsField(dialog.controls[other])) {
                field = static_cast<int>(other);
                ++fields;
            }
        }
        if (fields == 1) relations[i].describes = field;
    }
    return relations;
}
