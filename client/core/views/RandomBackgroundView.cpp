/*
 * On waking, stores a randomly picked name in image, provided the object has an Image and the list
 * is not empty; no sprite is assigned here.
 */
#include "client/core/views/RandomBackgroundView.h"

#include "engine/GameObject.h"
#include "engine/Random.h"
#include "engine/ui/Image.h"

namespace Tarsel::Code::Infrastructure::Views {

void RandomBackgroundView::Awake() {
    if (!GetComponent<engine::Image>() || backgrounds.empty()) return;
    image = backgrounds[engine::Random::Shared().Range(0, static_cast<int>(backgrounds.size()))];
}

}  // namespace Tarsel::Code::Infrastructure::Views
