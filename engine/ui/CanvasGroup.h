#pragma once
#include "engine/Component.h"

namespace engine {

class GameObject;

// Fades, locks or lets touches through a whole subtree.
class CanvasGroup final : public Component {
public:
    float Alpha() const { return _alpha; }
    void SetAlpha(float alpha);
    bool interactable = true;
    bool blocksRaycasts = true;

    // Whether every enabled group from `object` up to its root allows it.
    static bool AllowsRaycasts(const GameObject& object);
    static bool AllowsInteraction(const GameObject& object);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float _alpha = 1;
};

}  // namespace engine
