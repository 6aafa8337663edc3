/*
 * Puts the UI services as components on a single holder object, so they share its lifetime. On a
 * holder that is already active each one wakes as it is added, which makes the order of the lines
 * below the order of their Awake calls.
 */
#include "client/ui/UiServices.h"

#include "client/ui/IngameSpriteManager.h"
#include "client/ui/MusicList.h"
#include "client/ui/ObjectGenerator.h"
#include "client/ui/PopupList.h"
#include "client/ui/PopupManager.h"
#include "client/ui/SFXList.h"
#include "client/ui/SoundManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "client/ui/VoiceList.h"

void AddUiServices(engine::GameObject& holder) {
    holder.AddComponent<ObjectGenerator>();
    holder.AddComponent<UISpriteManager>();
    holder.AddComponent<IngameSpriteManager>();
    holder.AddComponent<SFXList>();
    holder.AddComponent<MusicList>();
    holder.AddComponent<VoiceList>();
    holder.AddComponent<SoundManager>();
    holder.AddComponent<UIManager>();
    holder.AddComponent<PopupList>();
    holder.AddComponent<PopupManager>();
}
