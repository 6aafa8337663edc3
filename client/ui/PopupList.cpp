/*
 * Keeps one template per popup type in a map; GetPopup returns a pointer into it, which stays
 * valid while other types are added.
 */
#include "client/ui/PopupList.h"

#include <spdlog/spdlog.h>

void PopupList::Register(PopupType type, engine::Template tmpl) {
    if (_dicPopupList.contains(type))
        spdlog::warn("popup {}: registered again; the later template wins", PopupTypeName(type));
    _dicPopupList[type] = std::move(tmpl);
}

const engine::Template* PopupList::GetPopup(PopupType type) const {
    auto it = _dicPopupList.find(type);
    return it == _dicPopupList.end() ? nullptr : &it->second;
}
