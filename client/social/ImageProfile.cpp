/*
 * Shows the default face at once and swaps in the fetched picture when it comes, provided the
 * element still shows the same id. An element marked as the player's own refreshes itself on being
 * enabled, but only while the social layer is signed in.
 */
#include "client/social/ImageProfile.h"

#include "client/data/PlayerDataManager.h"
#include "client/social/FacebookManager.h"
#include "client/ui/UISpriteManager.h"
#include "platform/SocialSdk.h"

void ImageProfile::Awake() {
    if (!rawImage) rawImage = GetGameObject().GetComponent<engine::Image>();
}

void ImageProfile::OnEnable() {
    auto* sdk = platform::SocialSdk::Instance();
    if (myImageProfile && sdk && sdk->IsInitialized() && sdk->IsLoggedIn())
        Refresh(PlayerDataManager::Instance().userData.fb_uid);
}

void ImageProfile::Refresh(const std::string& fb_uid) {
    if (auto* sprites = UISpriteManager::Registered()) SetImageTexture(sprites->defaultProfileTexture);
    // Set before the early return and before the request: a picture in memory calls back
    // immediately and must find its id here, and an empty id makes any earlier picture still on
    // its way fail the comparison.
    _id = fb_uid;
    auto* social = FacebookManager::Registered();
    if (fb_uid.empty() || !social) return;
    engine::Handle<ImageProfile> self(this);
    social->GetFacebookPicture(fb_uid, [self, fb_uid](const ProfilePicture& picture) {
        auto* view = self.Get();
        if (view && view->_id == fb_uid) view->SetImageTexture(picture.sprite);
    });
}

void ImageProfile::SetImageTexture(const engine::Sprite& picture) {
    if (rawImage) rawImage->sprite = picture;
}

bool ImageProfile::ShowsDefault() const {
    auto* sprites = UISpriteManager::Registered();
    return rawImage && sprites && rawImage->sprite == sprites->defaultProfileTexture;
}
