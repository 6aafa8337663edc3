#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/Geometry.h"

namespace engine {

class GameObject;
class Graphic;

struct RaycastHit {
    Graphic* graphic = nullptr;
    GameObject* object = nullptr;
};

// Lets the EventSystem hit the graphics of the drawing layer this object starts: a root
// canvas, or a nested canvas with override sorting (which needs a raycaster of its own).
class GraphicRaycaster final : public Component {
public:
    // Appends the hits under `point` (output pixels) in draw order, the topmost last. Graphics
    // outside a RectMask2D of the layer, under a CanvasGroup that does not block raycasts,
    // inactive or not raycast targets are never hit.
    void Raycast(Vec2 point, std::vector<RaycastHit>& hits) const;
};

}  // namespace engine
