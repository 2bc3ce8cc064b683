#include "platform/gtk/gtk_help_window.h"

#include <algorithm>
#include <optional>

#include "platform/common/help_file.h"
#include "platform/gtk/gtk_ui.h"
#include "platform/gtk/gtk_widget_data.h"

namespace {

std::optional<std::string> ReadFile(const std::string& path) {
    gchar* contents = nullptr;
    gsize length = 0;
    if (!g_file_get_contents(path.c_str(), &contents, &length, nullptr)) return std::nullopt;
    std::string text(contents, length);
    g_free(contents);
    return text;
}

// The text view's margin on either side, in pixels.
constexpr int kMargin = 12;

// A size that shows the topic's longest line as the file has it, within most of the screen: the
// topics are written as lines of fixed width, and paragraphs joined from them wrap to it.
void SizeForLines(GtkWindow* window, GtkWidget* view, const std::string& text) {
    PangoLayout* layout = gtk_widget_create_pango_layout(view, text.c_str());
    int width = 0, height = 0;
    pango_layout_get_pixel_size(layout, &width, &height);
    g_object_unref(layout);
    const GdkRectangle workArea = WorkArea(nullptr);
    constexpr int kMarginsAndScrollBar = 2 * kMargin + 32;
    constexpr int kHeight = 520;
    gtk_window_set_default_size(window, std::min(width + kMarginsAndScrollBar, workArea.width * 4 / 5),
                                std::min(kHeight, workArea.height * 4 / 5));
}

// The width of one character of the view's font, which is monospaced, in pixels.
int CharacterWidth(GtkWidget* view) {
    constexpr int kCount = 10;
    PangoLayout* layout = gtk_widget_create_pango_layout(view, std::string(kCount, 'M').c_str());
    int width = 0;
    pango_layout_get_pixel_size(layout, &width, nullptr);
    g_object_unref(layout);
    return std::max(1, width / kCount);
}

// Lets each line that wraps go on under its list item's text or its indent, as the file lines
// them up, rather than at the window's edge.
void IndentWrappedLines(GtkWidget* view) {
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextTagTable* tags = gtk_text_buffer_get_tag_table(buffer);
    const int character = CharacterWidth(view);
    for (gint line = 0; line < gtk_text_buffer_get_line_count(buffer); ++line) {
        GtkTextIter start, end;
        gtk_text_buffer_get_iter_at_line(buffer, &start, line);
        end = start;
        if (!gtk_text_iter_ends_line(&end)) gtk_text_iter_forward_to_line_end(&end);
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        const std::size_t columns = WrappedLineIndent(text);
        g_free(text);
        if (columns == 0) continue;
        const std::string name = "wrapped-indent-" + std::to_string(columns);
        GtkTextTag* tag = gtk_text_tag_table_lookup(tags, name.c_str());
        if (tag == nullptr) {
            const int width = static_cast<int>(columns) * character;
            // A negative indent is a hanging one: the first line as it is, the others indented.
            tag = gtk_text_buffer_create_tag(buffer, name.c_str(), "indent", -width, nullptr);
        }
        gtk_text_buffer_apply_tag(buffer, tag, &start, &end);
    }
}

}  // namespace

GtkHelpWindow::GtkHelpWindow() : m_group(gtk_window_group_new()) {}

GtkHelpWindow::~GtkHelpWindow() { Close(); }

bool GtkHelpWindow::Show(const std::string& helpFile, unsigned long topic) {
    const std::optional<std::string> file = ReadFile(helpFile);
    if (!file) return false;
    const std::optional<HelpTopic> found = FindHelpTopic(*file, topic);
    if (!found) return false;

    if (m_window == nullptr) {
        m_window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
        gtk_window_group_add_window(m_group.get(), GTK_WINDOW(m_window));
        gtk_window_set_titlebar(GTK_WINDOW(m_window), NewTitleBar(found->title));

        GtkWidget* scrolled = gtk_scrolled_window_new(nullptr, nullptr);
        gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scrolled), GTK_POLICY_NEVER, GTK_POLICY_AUTOMATIC);
        m_text = gtk_text_view_new();
        GtkTextView* view = GTK_TEXT_VIEW(m_text);
        gtk_text_view_set_editable(view, FALSE);
        gtk_text_view_set_cursor_visible(view, FALSE);
        gtk_text_view_set_wrap_mode(view, GTK_WRAP_WORD_CHAR);
        // The topics line up their columns with blanks.
        gtk_text_view_set_monospace(view, TRUE);
        gtk_text_view_set_left_margin(view, kMargin);
        gtk_text_view_set_right_margin(view, kMargin);
        gtk_text_view_set_top_margin(view, 8);
        gtk_text_view_set_bottom_margin(view, 8);
        SizeForLines(GTK_WINDOW(m_window), m_text, found->text);
        gtk_container_add(GTK_CONTAINER(scrolled), m_text);
        gtk_container_add(GTK_CONTAINER(m_window), scrolled);
        g_object_set_data(G_OBJECT(m_window), kHelpViewKey, m_text);
        g_signal_connect(m_window, "destroy", G_CALLBACK(OnDestroy), this);
        g_signal_connect(m_window, "key-press-event", G_CALLBACK(OnKeyPress), nullptr);
        gtk_widget_show_all(m_window);
    }
    const std::string title = ShownText(found->title);
    gtk_window_set_title(GTK_WINDOW(m_window), title.c_str());
    gtk_header_bar_set_title(GTK_HEADER_BAR(gtk_window_get_titlebar(GTK_WINDOW(m_window))), title.c_str());
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(m_text));
    const std::string text = ShownText(JoinedParagraphs(found->text));
    gtk_text_buffer_set_text(buffer, text.data(), static_cast<gint>(text.size()));
    IndentWrappedLines(m_text);
    GtkTextIter start;
    gtk_text_buffer_get_start_iter(buffer, &start);
    gtk_text_buffer_place_cursor(buffer, &start);
    gtk_text_view_scroll_to_iter(GTK_TEXT_VIEW(m_text), &start, 0.0, FALSE, 0.0, 0.0);
    gtk_window_present(GTK_WINDOW(m_window));
    return true;
}

void GtkHelpWindow::Close() {
    if (m_window != nullptr) gtk_widget_destroy(m_window);  // OnDestroy forgets it
}

gboolean GtkHelpWindow::OnKeyPress(GtkWidget* window, GdkEventKey* event, gpointer) {
    if (event->keyval != GDK_KEY_Escape) return FALSE;
    gtk_window_close(GTK_WINDOW(window));
    return TRUE;
}

void GtkHelpWindow::OnDestroy(GtkWidget*, gpointer self) {
    auto* help = static_cast<GtkHelpWindow*>(self);
    help->m_window = nullptr;
    help->m_text = nullptr;
}
