/*
 * Builds a centred row of power-up icons from the item table at start, then rewrites their counts
 * whenever the inventory is enabled or the player's power-up total changes. Each icon asks the
 * player data for its own count, so no number is stored here.
 */
#include "client/lobby/ItemInventory.h"

#include <string>

#include "client/data/PlayerDataManager.h"
#include "client/data/SpecDataManager.h"
#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"
#include "client/ui/UiBuild.h"
#include "engine/GameObject.h"

void InventoryItemIcon::SetData(const SpecItem& item) {
    itemData = item;
    if (imageItem)
        if (auto* sprites = UISpriteManager::Registered()) imageItem->sprite = sprites->GetItemSprite(item.iid);
    Refresh();
}

int InventoryItemIcon::GetOwnedCount() const { return PlayerDataManager::Instance().GetItemCount(itemData.iid); }

void InventoryItemIcon::Refresh() {
    if (textCount) textCount->text = std::to_string(GetOwnedCount());
}

void InventoryItemIcon::OnPointerDown(engine::PointerEventData&) {
    if (auto* ui = UIManager::Registered())
        ui->ShowToolTip(GetGameObject(), {0, 0.5f}, 1, itemData.item_name, itemData.item_desc);
}

void ItemInventory::Start() { InitInventory(); }

// Meant to run once: it appends to itemIcons and adds children without removing earlier ones.
void ItemInventory::InitInventory() {
    const auto& items = SpecDataManager::Instance().data.specItem;
    // Four items give 4 * 94 - 10 = 366, so the icons are centred at x = -141, -47, 47 and 141.
    const float width = static_cast<float>(items.size()) * (iconSize + spacing) - spacing;
    for (std::size_t i = 0; i < items.size(); ++i) {
        auto& object = GetGameObject().AddChild("Item" + std::to_string(items[i].iid));
        const float x = -width / 2 + iconSize / 2 + static_cast<float>(i) * (iconSize + spacing);
        ui::Put(object, {{0.5f, 0.5f}, {x, 0}, {iconSize, iconSize}});
        auto& icon = object.AddComponent<InventoryItemIcon>();
        icon.imageItem = &ui::AddImage(object, "Image", "", {});
        ui::Stretch(icon.imageItem->GetGameObject());
        auto& count = ui::AddText(object, "Count", "", {{1, 0}, {-26, 14}, {50, 32}}, 26, {255, 255, 255, 255},
                                  engine::TextAnchor::MiddleRight);
        count.outlineColor = {42, 26, 122, 255};
        count.outlineWidth = 3;
        // Lets a touch on the number reach the icon, which shows the tooltip.
        count.raycastTarget = false;
        icon.textCount = &count;
        // Comes after both pointers are set, since it fills the picture and the count through
        // them.
        icon.SetData(items[i]);
        itemIcons.push_back(&icon);
    }
    PlayerDataManager::Instance().userData.eventPowerUpCountChange.Subscribe(this, "icons",
                                                                             [this](UserData&, const int&) {
                                                                                 ItemCountRefresh();
                                                                             });
}

// Enabled before Start has built the icons, the list is empty and this does nothing.
void ItemInventory::OnEnable() { ItemCountRefresh(); }

void ItemInventory::OnDestroy() { PlayerDataManager::Instance().userData.eventPowerUpCountChange.UnsubscribeAll(this); }

void ItemInventory::ItemCountRefresh() {
    for (auto* icon : itemIcons) icon->Refresh();
}
