/*
 * Looks up and runs message-map handlers. FindEntry searches this object's table first and then
 * each base table through `base`, so a derived class's entry hides its base's entry for the same
 * message. OnCmdMsg and OnWndMsg both find an entry, hand it to Call and report whether one
 * existed; HasHandler only looks.
 */
#include "platform/framework/framework.h"

const CCmdTarget::MessageMap* CCmdTarget::GetMessageMap() const {
    // The root table: no entries and no base, so every search ends here.
    static const MessageMap map{nullptr, nullptr, 0};
    return &map;
}

const CCmdTarget::MessageMapEntry* CCmdTarget::FindEntry(unsigned message, int id) const {
    for (const MessageMap* map = GetMessageMap(); map != nullptr; map = map->base) {
        for (std::size_t i = 0; i < map->count; ++i) {
            const MessageMapEntry& entry = map->entries[i];
            // Only WM_COMMAND entries are told apart by id; for any other message the first entry
            // of that message wins, which is why OnWndMsg passes 0.
            if (entry.message == message && (message != WM_COMMAND || entry.id == id)) return &entry;
        }
    }
    return nullptr;
}

bool CCmdTarget::HasHandler(unsigned message, int id) const { return FindEntry(message, id) != nullptr; }

void CCmdTarget::Call(const MessageMapEntry& entry, unsigned command, IconHandle* icon) {
    if (const auto* handler = std::get_if<VoidHandler>(&entry.handler)) {
        (this->**handler)();
    } else if (const auto* sysCommand = std::get_if<SysCommandHandler>(&entry.handler)) {
        (this->**sysCommand)(command);
    } else if (const auto* iconHandler = std::get_if<IconHandler>(&entry.handler)) {
        const IconHandle answer = (this->**iconHandler)();
        // With no `icon` to fill, the handler still runs and its answer is dropped.
        if (icon != nullptr) *icon = answer;
    }
}

bool CCmdTarget::OnCmdMsg(int id) {
    const MessageMapEntry* entry = FindEntry(WM_COMMAND, id);
    if (entry == nullptr) return false;
    Call(*entry, 0, nullptr);
    return true;
}

bool CCmdTarget::OnWndMsg(unsigned message, unsigned command, IconHandle* icon) {
    const MessageMapEntry* entry = FindEntry(message, 0);
    if (entry == nullptr) return false;
    Call(*entry, command, icon);
    return true;
}
