/* The second yardstick for the time until the setup dialog is mapped: the least that any GTK 3
 * dialog with text pays. One window with a header bar as its title bar (a title and a close
 * button, as korvlink's dialogs have) and one label, then the main loop. Over the empty window
 * (gtk_window.c) it pays Fontconfig's start, loading a font, shaping text and the icon theme. */
#include <gtk/gtk.h>

int main(int argc, char** argv) {
    gtk_init(&argc, &argv);
    GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    GtkWidget* bar = gtk_header_bar_new();
    gtk_header_bar_set_title(GTK_HEADER_BAR(bar), "Korvo Explorer extension");
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(bar), TRUE);
    gtk_header_bar_set_decoration_layout(GTK_HEADER_BAR(bar), ":close");
    gtk_widget_show(bar);
    gtk_window_set_titlebar(GTK_WINDOW(window), bar);
    GtkWidget* label = gtk_label_new("Specifies the default viewer for other documents");
    gtk_widget_show(label);
    gtk_container_add(GTK_CONTAINER(window), label);
    g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), NULL);
    gtk_widget_show(window);
    gtk_main();
    return 0;
}
