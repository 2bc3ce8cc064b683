#include "platform/gtk/gtk_static_text.h"

namespace {

struct GtkStaticText {
    GtkLabel parent;
};

struct GtkStaticTextClass {
    GtkLabelClass parentClass;
};

GtkWidgetClass* labelClass = nullptr;

// No width of its own: GtkWidget raises it to the size request.
void PreferredWidth(GtkWidget*, gint* minimum, gint* natural) { *minimum = *natural = 0; }

void PreferredWidthForHeight(GtkWidget*, gint, gint* minimum, gint* natural) { *minimum = *natural = 0; }

// Asked for a height without a width, it answers for the width it will have. The height for a
// given width is the label's own: one layout of the text at that width.
void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
    gint width = -1;
    gtk_widget_get_size_request(widget, &width, nullptr);
    labelClass->get_preferred_height_for_width(widget, width > 0 ? width : 1, minimum, natural);
}

void ClassInit(gpointer klass, gpointer) {
    labelClass = GTK_WIDGET_CLASS(g_type_class_peek_parent(klass));
    GtkWidgetClass* widget = GTK_WIDGET_CLASS(klass);
    widget->get_preferred_width = PreferredWidth;
    widget->get_preferred_width_for_height = PreferredWidthForHeight;
    widget->get_preferred_height = PreferredHeight;
}

GType StaticTextType() {
    static const GType type = g_type_register_static_simple(
        GTK_TYPE_LABEL, "KorvlinkStaticText", sizeof(GtkStaticTextClass), ClassInit, sizeof(GtkStaticText),
        nullptr, static_cast<GTypeFlags>(0));
    return type;
}

}  // namespace

GtkWidget* NewStaticText() {
    return GTK_WIDGET(g_object_new(StaticTextType(), "wrap", TRUE, "wrap-mode", PANGO_WRAP_WORD_CHAR, nullptr));
}
