#pragma once
#include <vector>

#include "client/app/SceneType.h"
#include "engine/Component.h"
#include "engine/Routine.h"
#include "engine/Scene.h"
#include "engine/base/Handle.h"
#include "engine/fx/Animator.h"

// The curtains drawn over a scene switch, by LoadingType; each closes with its "LoadingStart"
// state and opens with its "LoadingEnd" state.
class SceneLoading final : public engine::Component {
public:
    static constexpr int sortingOrder = 100;  // over everything, popups and loading included
    static constexpr float fadeSeconds = 0.35f;

    std::vector<engine::Handle<engine::Animator>> loadingAnimation;

    // The curtain layer ("SceneLoadingCanvas") with the default fade, as a root of `scene`.
    static SceneLoading& Build(engine::Scene& scene);

    engine::Routine LoadingStart(LoadingType type);
    engine::Routine LoadingEnd(LoadingType type);
    bool IsShown() const;

private:
    engine::Animator* Curtain(LoadingType type) const;
};
