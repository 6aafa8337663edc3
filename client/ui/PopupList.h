#pragma once
#include <map>

#include "client/ui/PopupType.h"
#include "client/ui/SceneSingleton.h"

// The popup templates by type. Each feature registers its own with one Register line.
class PopupList final : public SceneSingleton<PopupList> {
public:
    // The template's name becomes the pool's key for its instances, so it must be unique.
    void Register(PopupType type, engine::Template tmpl);
    // Null when the type has no template.
    const engine::Template* GetPopup(PopupType type) const;

private:
    std::map<PopupType, engine::Template> _dicPopupList;
};
