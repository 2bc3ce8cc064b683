#pragma once

// A dialog's static text: a label that wraps its text inside the width of the template's
// rectangle, as a Windows static text does.

#include <gtk/gtk.h>

// A wrapping label (GTK_IS_LABEL) whose width is its size request, which the caller sets, and
// whose height is its text's at that width, at least the size request's.
//
// GTK: a wrapping GtkLabel measures its width by laying its whole text out at the narrowest
// width it could be given, one character a line, and at its natural width, on every size
// request. For the setup dialog's two paragraphs that cost an eighth of the work until the
// dialog is shown, to compute a width the size request then overrides.
GtkWidget* NewStaticText();
