#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/ui/Image.h"

// A player's face: the default picture, replaced by the picture of the player's social id once
// it is at hand. Rows are reused while scrolling, so a picture that arrives for an id the
// element no longer shows is dropped.
class ImageProfile final : public engine::Component {
public:
    bool myImageProfile = false;  // shows the signed-in player's own picture
    engine::Image* rawImage = nullptr;

    void Refresh(const std::string& fb_uid);
    void SetImageTexture(const engine::Sprite& picture);
    const std::string& ShownId() const { return _id; }
    bool ShowsDefault() const;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    std::string _id;
};
