#include "platform/posix/services/posix_lazy_ui.h"

#include <dlfcn.h>

#include "platform/gtk/gtk_module_entry.h"
#include "platform/install_layout.h"
#include "platform/posix/services/posix_display.h"

LazyUi::LazyUi(std::string modulePath, std::string programName)
    : m_modulePath(std::move(modulePath)), m_programName(std::move(programName)) {}

LazyUi::~LazyUi() = default;

Ui& LazyUi::Target() {
    if (m_tried) return m_module ? *m_module : m_fallback;
    m_tried = true;
    if (!EnvironmentNamesDisplay()) return m_fallback;  // StderrUi's own reason says so

    // The module stays loaded for the life of the process: GLib's types cannot be unregistered.
    // Its own imports are bound now (it is linked with bind-now), so a missing one fails here;
    // RTLD_NOW would also bind at once every import of the libraries built without bind-now (X11's
    // among them), which a program linked with GTK binds on their first call.
    void* module = dlopen(m_modulePath.c_str(), RTLD_LAZY | RTLD_LOCAL);
    if (module == nullptr) {
        m_fallback.SetWhyNoWindows(std::string("the GTK user interface could not be loaded: ") + dlerror());
        return m_fallback;
    }
    const auto create = reinterpret_cast<CreateGtkUiFunction>(dlsym(module, kCreateGtkUiSymbol));
    if (create == nullptr) {
        m_fallback.SetWhyNoWindows(std::string("the GTK user interface could not be loaded: ") + dlerror());
        return m_fallback;
    }
    char error[512] = "";
    m_module.reset(create(m_programName.c_str(), error, sizeof error));
    if (!m_module) {
        m_fallback.SetWhyNoWindows(error);
        return m_fallback;
    }
    return *m_module;
}

int LazyUi::ShowMessageBox(WindowHandle owner, const std::string& text, const std::string& caption,
                           unsigned type) {
    return Target().ShowMessageBox(owner, text, caption, type);
}

int LazyUi::RunModalDialog(const DialogTemplate& dialog, DialogEvents& events, WindowHandle owner) {
    return Target().RunModalDialog(dialog, events, owner);
}

std::optional<std::string> LazyUi::RunOpenFileDialog(const FileDialogRequest& request, WindowHandle owner) {
    return Target().RunOpenFileDialog(request, owner);
}

IconHandle LazyUi::LoadAppIcon(const IconArt& icon) { return Target().LoadAppIcon(icon); }

bool LazyUi::ShowHelpTopic(WindowHandle owner, const std::string& helpFile, unsigned long topic) {
    return Target().ShowHelpTopic(owner, helpFile, topic);
}

bool LazyUi::CloseHelp(WindowHandle owner, const std::string& helpFile) {
    return Target().CloseHelp(owner, helpFile);
}

std::string GtkModulePath(const std::string& executablePath) {
    const std::size_t slash = executablePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : executablePath.substr(0, slash);
    return folder + "/" + kModuleFolderFromExecutable + "/" + kGtkModuleFileName;
}
