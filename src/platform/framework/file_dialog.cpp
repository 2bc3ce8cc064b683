/*
 * Runs the platform's file-open dialog for CFileDialog. The constructor turns its arguments into a
 * FileDialogRequest, splitting the '|' filter text into name and pattern pairs. DoModal then hands
 * that request to the Ui backend, under the owner ModalOwner picks, while KeepDialogFocus holds
 * the running dialog's focus.
 */
#include "platform/framework/framework.h"

std::vector<std::pair<std::string, std::string>> ParseFileFilter(const std::string& filter) {
    std::vector<std::pair<std::string, std::string>> pairs;
    std::size_t start = 0;
    while (start < filter.size()) {
        const std::size_t nameEnd = filter.find('|', start);
        // Trace "A|x|B|y||": pairs (A,x) and (B,y), after which start is 8, where the next '|'
        // already sits. A trailing name with no '|' is dropped.
        if (nameEnd == std::string::npos || nameEnd == start) break;  // "||" ends the list
        const std::size_t patternEnd = filter.find('|', nameEnd + 1);
        // A last pattern without a closing '|' runs to the end of the text.
        const std::size_t end = patternEnd == std::string::npos ? filter.size() : patternEnd;
        pairs.emplace_back(filter.substr(start, nameEnd - start), filter.substr(nameEnd + 1, end - nameEnd - 1));
        start = end + 1;
    }
    return pairs;
}

CFileDialog::CFileDialog(bool /*openFileDialog*/, const std::string& defaultExtension,
                         const std::string& fileName, unsigned long flags, const std::string& filter,
                         CWnd* parent)
    : m_pParentWnd(parent) {
    m_request.initialName = fileName.substr(0, kMaxInitialFileName);
    m_request.defaultExtension = defaultExtension;
    m_request.flags = flags;
    m_request.filters = ParseFileFilter(filter);
}

int CFileDialog::DoModal() {
    const WindowHandle owner = ModalOwner(m_pParentWnd);
    const KeepDialogFocus focus;
    const std::optional<std::string> chosen = AfxGetApp()->GetUi().RunOpenFileDialog(m_request, owner);
    // On cancel m_pathName keeps whatever it held before.
    if (!chosen) return IDCANCEL;
    m_pathName = *chosen;
    return IDOK;
}
