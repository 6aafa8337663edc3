/*
 * On waking, picks one name from the list, keeps it in a field and puts its sprite on the Image
 * beside it; without an Image or any names it changes nothing.
 */
#include "client/core/scene/views/RandomBackgroundView.h"

#include "client/core/scene/views/SpriteSource.h"
#include "engine/GameObject.h"
#include "engine/base/Random.h"
#include "engine/ui/Image.h"

namespace Tarsel::Code::Infrastructure::Views {

void RandomBackgroundView::Awake() {
    auto* picture = GetComponent<engine::Image>();
    if (!picture || backgrounds.empty()) return;
    image = backgrounds[engine::Random::Shared().Range(0, static_cast<int>(backgrounds.size()))];
    picture->sprite = SpriteSource::Get(image);
}

}  // namespace Tarsel::Code::Infrastructure::Views
