/*
 * Lets a test running on its own thread look at and drive the windows of a GTK program in the same
 * process. It finds windows by exact title and controls by the id each one carries as object data.
 * Every read goes through Ask, which posts a question to the GTK thread's idle queue and blocks
 * for the answer for up to ten seconds, while every action goes through Post and returns at once
 * without waiting. The GTK thread is the one that built the driver, so the driver must be made
 * there before any other call, and questions asked from that thread are answered directly.
 * WaitUntil turns these reads into waits by polling them.
 */
#include "gtk_test_driver.h"

#include <gtk/gtk.h>

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "platform/gtk/gtk_widget_data.h"

namespace {

using namespace std::chrono_literals;

// How long a window may take to appear or go, and a question to be answered.
constexpr auto kPatience = 10s;
// Polled every 20 ms, a wait within kPatience tries its condition up to about 500 times.
constexpr auto kPollInterval = 20ms;

// --- Running on the GTK thread -------------------------------------------------------------------

// Queues `work` for the thread that runs GTK. It runs inside whichever main loop turns next
// (nested modal loops included), after GTK's own layout and drawing work.
void Post(std::function<void()> work) {
    // The heap copy of `work` is owned by the idle source: the destroy notify deletes it once the
    // callback has run, or when the source is removed before it runs.
    g_idle_add_full(
        G_PRIORITY_DEFAULT_IDLE,
        [](gpointer data) -> gboolean {
            (*static_cast<std::function<void()>*>(data))();
            // Returning G_SOURCE_REMOVE makes each posted piece of work run once only.
            return G_SOURCE_REMOVE;
        },
        new std::function<void()>(std::move(work)),
        [](gpointer data) { delete static_cast<std::function<void()>*>(data); });
}

// The thread that runs GTK: the one that made the driver.
std::thread::id gtkThread;

// Runs `question` on the GTK thread and returns its answer; `fallback` when no main loop runs.
// The question holds no reference to the caller, so a late one harms nothing.
template <class Result>
Result Ask(std::function<Result()> question, Result fallback = Result()) {
    // On the GTK thread itself (between runs of the program) the answer is at hand.
    if (std::this_thread::get_id() == gtkThread) return question();
    // The promise is shared with the posted work. If the caller stops waiting after kPatience, the
    // promise still lives until the work sets it, and the late answer is simply dropped.
    auto answer = std::make_shared<std::promise<Result>>();
    std::future<Result> future = answer->get_future();
    Post([question = std::move(question), answer] { answer->set_value(question()); });
    // Ten seconds with no answer means no main loop turned. The caller then gets `fallback`, by
    // default a value-initialized Result: false, 0, an empty string or a default state.
    if (future.wait_for(kPatience) != std::future_status::ready) return fallback;
    return future.get();
}


// --- Finding widgets (GTK thread) ----------------------------------------------------------------

GtkWindow* FindWindow(const std::string& title) {
    // With two visible windows of the same title, the one later in GTK's toplevel list is
    // returned, since the loop keeps overwriting `found`.
    GtkWindow* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* windowTitle = gtk_window_get_title(window);
        // Hidden windows are skipped, so a window that was hidden but not destroyed counts as gone
        // for WaitForNoWindow.
        if (windowTitle != nullptr && title == windowTitle && gtk_widget_get_visible(GTK_WIDGET(window))) {
            found = window;
        }
    }
    // The list is new and belongs to the caller, but it holds no references to the windows, so
    // only the list itself is freed.
    g_list_free(windows);
    return found;
}

// Depth first, each widget before its children. gtk_container_forall also reaches a container's
// internal children, such as the entry inside a combo box.
void CollectDescendants(GtkWidget* widget, std::vector<GtkWidget*>* all) {
    all->push_back(widget);
    if (GTK_IS_CONTAINER(widget)) {
        gtk_container_forall(
            GTK_CONTAINER(widget),
            [](GtkWidget* child, gpointer list) { CollectDescendants(child, static_cast<std::vector<GtkWidget*>*>(list)); },
            all);
    }
}

GtkWidget* FindControl(const std::string& title, int id) {
    GtkWindow* window = FindWindow(title);
    if (window == nullptr) return nullptr;
    std::vector<GtkWidget*> all;
    CollectDescendants(GTK_WIDGET(window), &all);
    for (GtkWidget* widget : all) {
        // Ids are stored as pointer-sized integers, and a null pointer means no id, so a control
        // with id 0 can never be found. The first match in tree order wins.
        if (g_object_get_data(G_OBJECT(widget), kControlIdKey) != nullptr &&
            GPOINTER_TO_INT(g_object_get_data(G_OBJECT(widget), kControlIdKey)) == id) {
            return widget;
        }
    }
    return nullptr;
}

GtkEntry* EntryOf(GtkWidget* control) {
    if (control == nullptr) return nullptr;
    if (GTK_IS_ENTRY(control)) return GTK_ENTRY(control);
    // A combo box with an entry holds that entry as its child, and the shown and typed text lives
    // there.
    if (GTK_IS_COMBO_BOX(control) && GTK_IS_ENTRY(gtk_bin_get_child(GTK_BIN(control)))) {
        return GTK_ENTRY(gtk_bin_get_child(GTK_BIN(control)));
    }
    return nullptr;
}

GtkMenuShell* SystemMenuOf(const std::string& title) {
    GtkWindow* window = FindWindow(title);
    // The window menu is found through the object data the program attached under kSystemMenuKey,
    // not by searching the widget tree.
    return window != nullptr ? static_cast<GtkMenuShell*>(g_object_get_data(G_OBJECT(window), kSystemMenuKey))
                             : nullptr;
}

std::string OwnerTitle(GtkWindow* window) {
    GtkWindow* owner = gtk_window_get_transient_for(window);
    const char* title = owner != nullptr ? gtk_window_get_title(owner) : nullptr;
    // An empty string stands for a window with no owner, or for an owner without a title.
    return title != nullptr ? title : "";
}

// A key press as the keyboard would deliver it to `toplevel`: GTK routes it to the window with
// the grab, then to the focus widget, as it does a real one.
void SendKey(GtkWidget* toplevel, const std::string& key, const std::string& modifiers) {
    // A window not yet realized has no GdkWindow to address the event to, so the key is dropped.
    GdkWindow* window = gtk_widget_get_window(toplevel);
    if (window == nullptr) return;
    GdkDisplay* display = gdk_window_get_display(window);
    GdkEvent* event = gdk_event_new(GDK_KEY_PRESS);
    // The event takes its own reference to the window; gdk_event_free below releases it together
    // with the duplicated string.
    event->key.window = GDK_WINDOW(g_object_ref(window));
    event->key.send_event = TRUE;
    event->key.time = GDK_CURRENT_TIME;
    // A name GDK does not know gives GDK_KEY_VoidSymbol, which no widget binds.
    event->key.keyval = gdk_keyval_from_name(key.c_str());
    event->key.string = g_strdup("");
    guint state = 0;
    // Modifiers are matched as substrings, so "ctrl+shift" sets both, and alt maps to
    // GDK_MOD1_MASK. For a Shift+Tab press, the key is "Tab" and the modifiers are "shift".
    if (modifiers.find("shift") != std::string::npos) state |= GDK_SHIFT_MASK;
    if (modifiers.find("ctrl") != std::string::npos) state |= GDK_CONTROL_MASK;
    if (modifiers.find("alt") != std::string::npos) state |= GDK_MOD1_MASK;
    event->key.state = state;
    GdkKeymapKey* keys = nullptr;
    gint count = 0;
    // The hardware keycode and group come from the first keymap entry for the keyval, so bindings
    // matched by keycode also see the press. A keyval that is on no key keeps keycode 0.
    if (gdk_keymap_get_entries_for_keyval(gdk_keymap_get_for_display(display), event->key.keyval, &keys, &count) &&
        count > 0) {
        event->key.hardware_keycode = static_cast<guint16>(keys[0].keycode);
        event->key.group = static_cast<guint8>(keys[0].group);
    }
    g_free(keys);
    // Like a real press, the event carries the seat's keyboard as its device.
    gdk_event_set_device(event, gdk_seat_get_keyboard(gdk_display_get_default_seat(display)));
    // Dispatched at once, inside the posted work, through GTK's normal routing.
    gtk_main_do_event(event);
    gdk_event_free(event);
}

}  // namespace

// Must run on the thread that runs GTK's main loop, because Ask compares the current thread
// against this id.
GtkTestDriver::GtkTestDriver() { gtkThread = std::this_thread::get_id(); }

bool GtkTestDriver::WaitUntil(const std::function<bool()>& ready) {
    // The condition is tried at least once. Each try may itself block in Ask, so the whole wait
    // can overrun the deadline by one unanswered question.
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (std::chrono::steady_clock::now() < deadline) {
        if (ready()) return true;
        std::this_thread::sleep_for(kPollInterval);
    }
    return false;
}

// --- Windows -------------------------------------------------------------------------------------

bool GtkTestDriver::WaitForWindow(const std::string& title) const {
    // Mapped, not merely visible: the window must be on screen before a test sends it input.
    return WaitUntil([&] {
        return Ask<bool>([title] {
            GtkWindow* window = FindWindow(title);
            return window != nullptr && gtk_widget_get_mapped(GTK_WIDGET(window));
        });
    });
}

bool GtkTestDriver::WaitForNoWindow(const std::string& title) const {
    // The fallback is false, so a GTK thread that does not answer is not mistaken for the window
    // having gone.
    return WaitUntil([&] { return Ask<bool>([title] { return FindWindow(title) == nullptr; }, false); });
}

GtkTestDriver::WindowState GtkTestDriver::Window(const std::string& title) const {
    // A missing window leaves the default WindowState. Position and size are the frame extents,
    // window manager decorations included, in root window coordinates.
    return Ask<WindowState>([title] {
        WindowState state;
        GtkWindow* window = FindWindow(title);
        if (window == nullptr) return state;
        state.shown = gtk_widget_get_mapped(GTK_WIDGET(window));
        state.sensitive = gtk_widget_is_sensitive(GTK_WIDGET(window));
        state.resizable = gtk_window_get_resizable(window);
        state.modal = gtk_window_get_modal(window);
        state.skipTaskbar = gtk_window_get_skip_taskbar_hint(window);
        state.ownerTitle = OwnerTitle(window);
        if (GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window))) {
            GdkRectangle frame;
            gdk_window_get_frame_extents(gdkWindow, &frame);
            state.x = frame.x;
            state.y = frame.y;
            state.width = frame.width;
            state.height = frame.height;
        }
        return state;
    });
}

GtkTestDriver::WindowState GtkTestDriver::Screen() const {
    return Ask<WindowState>([] {
        WindowState state;
        // Without a primary monitor, the first monitor is used. The work area excludes space the
        // window manager reserves for panels.
        GdkMonitor* monitor = gdk_display_get_primary_monitor(gdk_display_get_default());
        if (monitor == nullptr) monitor = gdk_display_get_monitor(gdk_display_get_default(), 0);
        GdkRectangle area;
        gdk_monitor_get_workarea(monitor, &area);
        state.shown = true;
        state.x = area.x;
        state.y = area.y;
        state.width = area.width;
        state.height = area.height;
        return state;
    });
}

bool GtkTestDriver::Screenshot(const std::string& title, const std::string& pngPath) const {
    return Ask<bool>([title, pngPath] {
        GtkWindow* window = FindWindow(title);
        if (window == nullptr) return false;
        // Laid out now, not at the next frame.
        gtk_container_check_resize(GTK_CONTAINER(window));
        GtkAllocation size;
        gtk_widget_get_allocation(GTK_WIDGET(window), &size);
        // The image has the window's allocated size and holds what GTK draws for it, not pixels
        // read from the screen, so windows in front of it do not show.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
        cairo_t* cairo = cairo_create(surface);
        gtk_widget_draw(GTK_WIDGET(window), cairo);
        cairo_destroy(cairo);
        // False when cairo cannot write the PNG; the earlier return gives false for a window that
        // is not shown.
        const bool written = cairo_surface_write_to_png(surface, pngPath.c_str()) == CAIRO_STATUS_SUCCESS;
        cairo_surface_destroy(surface);
        return written;
    });
}

std::vector<std::string> GtkTestDriver::WidgetsOutside(const std::string& title) const {
    return Ask<std::vector<std::string>>([title] {
        std::vector<std::string> outside;
        GtkWindow* window = FindWindow(title);
        if (window == nullptr) return outside;
        gtk_container_check_resize(GTK_CONTAINER(window));
        GtkAllocation bounds;
        gtk_widget_get_allocation(GTK_WIDGET(window), &bounds);
        std::vector<GtkWidget*> all;
        CollectDescendants(GTK_WIDGET(window), &all);
        for (GtkWidget* widget : all) {
            // Only mapped widgets count, since hidden ones have no place in the window.
            if (!gtk_widget_get_mapped(widget)) continue;
            // What a scrolled area holds may lie beyond its edges: it scrolls into view.
            GtkWidget* scrolled = gtk_widget_get_ancestor(widget, GTK_TYPE_SCROLLED_WINDOW);
            // The scrolled window itself is still checked; only what it holds is skipped.
            if (scrolled != nullptr && scrolled != widget) continue;
            int x = 0, y = 0;
            // Coordinates are taken relative to the window's top-left corner, and a widget GTK
            // cannot translate is skipped.
            if (!gtk_widget_translate_coordinates(widget, GTK_WIDGET(window), 0, 0, &x, &y)) continue;
            const int width = gtk_widget_get_allocated_width(widget), height = gtk_widget_get_allocated_height(widget);
            // A widget fits when all four of its edges lie inside the window. A 40 by 30 button at
            // 380,10 in a 400 by 300 window ends at x 420, so it is reported.
            if (x >= 0 && y >= 0 && x + width <= bounds.width && y + height <= bounds.height) continue;
            std::string name = G_OBJECT_TYPE_NAME(widget);
            if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)) != nullptr) {
                name += std::string(" ") + gtk_button_get_label(GTK_BUTTON(widget));
            } else if (GTK_IS_LABEL(widget)) {
                name += std::string(" ") + gtk_label_get_text(GTK_LABEL(widget));
            }
            // Each entry reads like "GtkButton OK at 380,10 40x30 in 400x300": the type name, then
            // a button's label or a label's text when there is one.
            outside.push_back(name + " at " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) +
                              "x" + std::to_string(height) + " in " + std::to_string(bounds.width) + "x" +
                              std::to_string(bounds.height));
        }
        return outside;
    });
}

// --- Input ---------------------------------------------------------------------------------------

void GtkTestDriver::PressKey(const std::string& title, const std::string& key, const std::string& modifiers) const {
    // Returns before the key is delivered, and a window gone by then receives nothing; only a
    // later wait on the result shows that the key arrived.
    Post([title, key, modifiers] {
        if (GtkWindow* window = FindWindow(title)) SendKey(GTK_WIDGET(window), key, modifiers);
    });
}

void GtkTestDriver::Close(const std::string& title) const {
    Post([title] {
        // Acts like the title bar's close button: GTK emits delete-event, which the window may
        // handle.
        if (GtkWindow* window = FindWindow(title)) gtk_window_close(window);
    });
}

// --- Controls ------------------------------------------------------------------------------------

std::string GtkTestDriver::Text(const std::string& title, int id) const {
    return Ask<std::string>([title, id] {
        GtkEntry* entry = EntryOf(FindControl(title, id));
        // No such control, or a control that holds no entry, reads as an empty string.
        return entry != nullptr ? std::string(gtk_entry_get_text(entry)) : std::string();
    });
}

bool GtkTestDriver::Visible(const std::string& title, int id) const {
    return Ask<bool>([title, id] {
        GtkWidget* control = FindControl(title, id);
        // gtk_widget_is_visible also requires every ancestor to be visible, so a control inside a
        // hidden container counts as not visible.
        return control != nullptr && gtk_widget_is_visible(control);
    });
}

std::vector<std::string> GtkTestDriver::ListItems(const std::string& title, int id) const {
    return Ask<std::vector<std::string>>([title, id] {
        std::vector<std::string> items;
        GtkWidget* control = FindControl(title, id);
        // Only combo boxes have items; any other control gives an empty list.
        if (control == nullptr || !GTK_IS_COMBO_BOX(control)) return items;
        GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(control));
        // Items are read in model order from the column the combo box shows in its entry.
        const gint column = gtk_combo_box_get_entry_text_column(GTK_COMBO_BOX(control));
        GtkTreeIter iter;
        for (gboolean more = gtk_tree_model_get_iter_first(model, &iter); more;
             more = gtk_tree_model_iter_next(model, &iter)) {
            gchar* text = nullptr;
            gtk_tree_model_get(model, &iter, column, &text, -1);
            items.emplace_back(text != nullptr ? text : "");
            // gtk_tree_model_get hands back a copy of the string, so each copy is freed once it is
            // stored in `items`.
            g_free(text);
        }
        return items;
    });
}

int GtkTestDriver::FocusedControl(const std::string& title) const {
    return Ask<int>([title] {
        GtkWindow* window = FindWindow(title);
        if (window == nullptr) return 0;
        // The walk starts at the focus widget and goes up, and the nearest ancestor with an id
        // answers, so focus in a combo box's inner entry reports the combo box's id. 0 means no
        // window, no focus, or no control with an id.
        for (GtkWidget* widget = gtk_window_get_focus(window); widget != nullptr;
             widget = gtk_widget_get_parent(widget)) {
            if (gpointer id = g_object_get_data(G_OBJECT(widget), kControlIdKey)) return GPOINTER_TO_INT(id);
        }
        return 0;
    });
}

GtkTestDriver::Rect GtkTestDriver::ControlRect(const std::string& title, int id) const {
    return Ask<Rect>([title, id] {
        Rect rect;
        if (GtkWidget* control = FindControl(title, id)) {
            GtkAllocation allocation;
            // The allocation is given as GTK keeps it, not translated into window coordinates the
            // way WidgetsOutside does.
            gtk_widget_get_allocation(control, &allocation);
            rect = {allocation.x, allocation.y, allocation.width, allocation.height};
        }
        return rect;
    });
}

std::vector<std::string> GtkTestDriver::StaticTexts(const std::string& title) const {
    return Ask<std::vector<std::string>>([title] {
        std::vector<std::string> texts;
        GtkWindow* window = FindWindow(title);
        if (window == nullptr) return texts;
        std::vector<GtkWidget*> all;
        CollectDescendants(GTK_WIDGET(window), &all);
        for (GtkWidget* widget : all) {
            // Only labels the program gave an id are collected; labels GTK makes inside buttons
            // and other widgets carry no id and are left out.
            if (GTK_IS_LABEL(widget) && g_object_get_data(G_OBJECT(widget), kControlIdKey) != nullptr) {
                texts.emplace_back(gtk_label_get_text(GTK_LABEL(widget)));
            }
        }
        return texts;
    });
}

void GtkTestDriver::Type(const std::string& title, int id, const std::string& text) const {
    Post([title, id, text] {
        GtkEntry* entry = EntryOf(FindControl(title, id));
        // Replaces the whole text in one step rather than key by key, and leaves a disabled entry
        // alone, since a user could not type there.
        if (entry != nullptr && gtk_widget_is_sensitive(GTK_WIDGET(entry))) gtk_entry_set_text(entry, text.c_str());
    });
}

void GtkTestDriver::Click(const std::string& title, int id) const {
    Post([title, id] {
        GtkWidget* control = FindControl(title, id);
        // Nobody can click what is hidden or disabled.
        if (control != nullptr && GTK_IS_BUTTON(control) && gtk_widget_is_visible(control) &&
            gtk_widget_is_sensitive(control)) {
            gtk_button_clicked(GTK_BUTTON(control));
        }
    });
}

// --- The window menu -----------------------------------------------------------------------------

std::vector<std::string> GtkTestDriver::MenuItems(const std::string& title) const {
    return Ask<std::vector<std::string>>([title] {
        std::vector<std::string> labels;
        GtkMenuShell* menu = SystemMenuOf(title);
        if (menu == nullptr) return labels;
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        for (GList* item = items; item != nullptr; item = item->next) {
            // A separator reads as "-" and an item with no label as an empty string, in the order
            // the menu holds them.
            const char* label = GTK_IS_SEPARATOR_MENU_ITEM(item->data) ? "-" : gtk_menu_item_get_label(GTK_MENU_ITEM(item->data));
            labels.emplace_back(label != nullptr ? label : "");
        }
        g_list_free(items);
        return labels;
    });
}

bool GtkTestDriver::MenuShown(const std::string& title) const {
    return Ask<bool>([title] {
        GtkMenuShell* menu = SystemMenuOf(title);
        // Mapped means the menu is popped up on screen.
        return menu != nullptr && gtk_widget_get_mapped(GTK_WIDGET(menu));
    });
}

void GtkTestDriver::ClickMenuButton(const std::string& title) const {
    Post([title] {
        GtkWindow* window = FindWindow(title);
        // An insensitive window takes no clicks, so nothing is pressed then.
        if (window == nullptr || !gtk_widget_is_sensitive(GTK_WIDGET(window))) return;
        std::vector<GtkWidget*> all;
        CollectDescendants(gtk_window_get_titlebar(window), &all);
        for (GtkWidget* widget : all) {
            // Every menu button in the title bar is clicked, not just the first one.
            if (GTK_IS_MENU_BUTTON(widget)) gtk_button_clicked(GTK_BUTTON(widget));
        }
    });
}

void GtkTestDriver::FocusMenuButton(const std::string& title) const {
    Post([title] {
        GtkWindow* window = FindWindow(title);
        if (window == nullptr) return;
        std::vector<GtkWidget*> all;
        CollectDescendants(gtk_window_get_titlebar(window), &all);
        for (GtkWidget* widget : all) {
            // Focus moves whatever the sensitivity; with several menu buttons, the last one in
            // tree order ends up focused.
            if (GTK_IS_MENU_BUTTON(widget)) gtk_widget_grab_focus(widget);
        }
    });
}

void GtkTestDriver::PressMenuKey(const std::string& title, const std::string& key) const {
    Post([title, key] {
        GtkMenuShell* menu = SystemMenuOf(title);
        // The key goes to the menu's own popup toplevel, where GTK routes menu navigation, and
        // only while the menu is open.
        if (menu != nullptr && gtk_widget_get_mapped(GTK_WIDGET(menu))) {
            SendKey(gtk_widget_get_toplevel(GTK_WIDGET(menu)), key, "");
        }
    });
}

// --- Message boxes -------------------------------------------------------------------------------

GtkTestDriver::MessageBoxState GtkTestDriver::MessageBox(const std::string& title) const {
    return Ask<MessageBoxState>([title] {
        MessageBoxState state;
        GtkWindow* window = FindWindow(title);
        if (window == nullptr || !GTK_IS_MESSAGE_DIALOG(window)) return state;
        gchar* text = nullptr;
        // The text property holds the primary text; it is copied and then freed.
        g_object_get(window, "text", &text, nullptr);
        state.text = text != nullptr ? text : "";
        g_free(text);
        // These two getters are deprecated; the macros keep the build free of warnings for them.
        G_GNUC_BEGIN_IGNORE_DEPRECATIONS
        GtkWidget* image = gtk_message_dialog_get_image(GTK_MESSAGE_DIALOG(window));
        GtkWidget* buttonArea = gtk_dialog_get_action_area(GTK_DIALOG(window));
        G_GNUC_END_IGNORE_DEPRECATIONS
        if (image != nullptr && GTK_IS_IMAGE(image)) {
            const gchar* iconName = nullptr;
            gtk_image_get_icon_name(GTK_IMAGE(image), &iconName, nullptr);
            // Only an image set by icon name gives a name; otherwise iconName stays empty.
            state.iconName = iconName != nullptr ? iconName : "";
        }
        GList* buttons = gtk_container_get_children(GTK_CONTAINER(buttonArea));
        for (GList* button = buttons; button != nullptr; button = button->next) {
            // Buttons are listed by label, in the action area's child order.
            if (GTK_IS_BUTTON(button->data)) state.buttons.emplace_back(gtk_button_get_label(GTK_BUTTON(button->data)));
        }
        g_list_free(buttons);
        state.ownerTitle = OwnerTitle(window);
        return state;
    });
}

std::vector<GtkTestDriver::ShownLine> GtkTestDriver::MessageLines(const std::string& title) const {
    return Ask<std::vector<ShownLine>>([title] {
        std::vector<ShownLine> lines;
        GtkWindow* window = FindWindow(title);
        if (window == nullptr || !GTK_IS_MESSAGE_DIALOG(window)) return lines;
        // Forces any pending resize, so the labels are laid out and wrapped at their final width
        // before their lines are read.
        gtk_container_check_resize(GTK_CONTAINER(window));
        std::vector<GtkWidget*> all;
        CollectDescendants(gtk_message_dialog_get_message_area(GTK_MESSAGE_DIALOG(window)), &all);
        for (GtkWidget* widget : all) {
            if (!GTK_IS_LABEL(widget) || !gtk_widget_get_mapped(widget)) continue;
            GtkLabel* label = GTK_LABEL(widget);
            // The layout's place in the label: the offsets are in the coordinates the allocation
            // is in.
            int offsetX = 0, offsetY = 0, labelX = 0, labelY = 0;
            gtk_label_get_layout_offsets(label, &offsetX, &offsetY);
            GtkAllocation allocation;
            gtk_widget_get_allocation(widget, &allocation);
            gtk_widget_translate_coordinates(widget, GTK_WIDGET(window), 0, 0, &labelX, &labelY);
            PangoLayout* layout = gtk_label_get_layout(label);
            const std::string text = pango_layout_get_text(layout);
            PangoLayoutIter* iter = pango_layout_get_iter(layout);
            // A Pango layout always has at least one line, so the do-while reads the first line
            // before advancing.
            do {
                PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
                PangoRectangle extents;
                pango_layout_iter_get_line_extents(iter, nullptr, &extents);
                // Each line's text is cut from the layout's text by byte offset and length. Its x
                // is relative to the dialog: the layout offset minus the allocation x gives where
                // the text starts in the label. Then the label's place in the window and the
                // line's own indent, converted from Pango units, are added. With labelX 24,
                // offsetX 30, allocation.x 30 and extents.x 0, the line starts at 24.
                lines.push_back({text.substr(line->start_index, line->length),
                                 labelX + offsetX - allocation.x + PANGO_PIXELS(extents.x)});
            } while (pango_layout_iter_next_line(iter));
            pango_layout_iter_free(iter);
        }
        return lines;
    });
}

// --- The file chooser ----------------------------------------------------------------------------

GtkTestDriver::FileChooserState GtkTestDriver::FileChooser(const std::string& title) const {
    return Ask<FileChooserState>([title] {
        FileChooserState state;
        GtkWindow* window = FindWindow(title);
        // A missing window, or one that is not a file chooser, gives an empty state.
        if (window == nullptr || !GTK_IS_FILE_CHOOSER(window)) return state;
        GtkFileChooser* chooser = GTK_FILE_CHOOSER(window);
        GSList* filters = gtk_file_chooser_list_filters(chooser);
        for (GSList* filter = filters; filter != nullptr; filter = filter->next) {
            // Filters are listed by name in the order the chooser holds them; with no current
            // filter, currentFilter stays empty.
            state.filters.emplace_back(gtk_file_filter_get_name(GTK_FILE_FILTER(filter->data)));
        }
        g_slist_free(filters);
        if (GtkFileFilter* current = gtk_file_chooser_get_filter(chooser)) {
            state.currentFilter = gtk_file_filter_get_name(current);
        }
        // With no selection, `selected` stays empty; a returned filename is freed once copied.
        if (gchar* selected = gtk_file_chooser_get_filename(chooser)) {
            state.selected = selected;
            g_free(selected);
        }
        return state;
    });
}

bool GtkTestDriver::FilterShows(const std::string& title, const std::string& filterName, const std::string& path) const {
    return Ask<bool>([title, filterName, path] {
        GtkWindow* window = FindWindow(title);
        if (window == nullptr || !GTK_IS_FILE_CHOOSER(window)) return false;
        bool shows = false;
        GSList* filters = gtk_file_chooser_list_filters(GTK_FILE_CHOOSER(window));
        for (GSList* filter = filters; filter != nullptr; filter = filter->next) {
            // Every filter with that name is tried and the last one decides; with none, the answer
            // is false.
            if (filterName != gtk_file_filter_get_name(GTK_FILE_FILTER(filter->data))) continue;
            gchar* name = g_path_get_basename(path.c_str());
            GtkFileFilterInfo info{};
            // Only the full path and its base name are supplied, so rules that need a MIME type
            // have nothing to match.
            info.contains = static_cast<GtkFileFilterFlags>(GTK_FILE_FILTER_FILENAME | GTK_FILE_FILTER_DISPLAY_NAME);
            info.filename = path.c_str();
            info.display_name = name;
            shows = gtk_file_filter_filter(GTK_FILE_FILTER(filter->data), &info);
            g_free(name);
        }
        g_slist_free(filters);
        return shows;
    });
}

bool GtkTestDriver::ChooseFile(const std::string& title, const std::string& path) const {
    Post([title, path] {
        // The selection is asynchronous twice over: the work is posted, and the chooser selects
        // only after reading the folder.
        if (GtkWindow* window = FindWindow(title)) gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(window), path.c_str());
    });
    // The chooser selects the file once it has read its folder.
    if (!WaitUntil([&] { return FileChooser(title).selected == path; })) return false;
    // Accepted only once the selection shows, as if the user pressed Open. On timeout nothing is
    // accepted and false comes back, so `path` must equal what the chooser reports for it.
    Post([title] {
        if (GtkWindow* window = FindWindow(title)) gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_ACCEPT);
    });
    return true;
}

// --- The help window -----------------------------------------------------------------------------

std::string GtkTestDriver::HelpText(const std::string& title) const {
    return Ask<std::string>([title] {
        GtkWindow* window = FindWindow(title);
        // The help window's text view is found through data stored under kHelpViewKey; a window
        // without that data gives an empty string.
        GtkWidget* view = window != nullptr ? static_cast<GtkWidget*>(g_object_get_data(G_OBJECT(window), kHelpViewKey))
                                            : nullptr;
        if (view == nullptr) return std::string();
        GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
        GtkTextIter start, end;
        gtk_text_buffer_get_bounds(buffer, &start, &end);
        // FALSE leaves out text that is tagged invisible.
        gchar* text = gtk_text_buffer_get_text(buffer, &start, &end, FALSE);
        std::string result = text;
        g_free(text);
        return result;
    });
}

void GtkTestDriver::DismissEverything() const {
    Post([] {
        GList* windows = gtk_window_list_toplevels();
        for (GList* item = windows; item != nullptr; item = item->next) {
            GtkWidget* window = GTK_WIDGET(item->data);
            // Only visible top-level windows are handled; popups such as menus are skipped.
            if (!gtk_widget_get_visible(window) || gtk_window_get_window_type(GTK_WINDOW(window)) != GTK_WINDOW_TOPLEVEL) {
                continue;
            }
            if (GTK_IS_DIALOG(window)) {
                // Dialogs get the response a dialog gives when it is closed from the title bar.
                gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_DELETE_EVENT);
            } else if (gtk_widget_is_sensitive(window)) {
                // Other windows get Escape, but only when sensitive. This is a single pass, so
                // windows opened in reply are left as they are.
                SendKey(window, "Escape", "");
            }
        }
        g_list_free(windows);
    });
}
