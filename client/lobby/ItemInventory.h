#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/Text.h"
#include "protocol/SpecData.h"

// One power-up of the inventory: its picture and how many the player owns; a touch shows its
// name and description in the shared tooltip.
class InventoryItemIcon final : public engine::Component, public engine::PointerDownHandler {
public:
    SpecItem itemData;
    engine::Image* imageItem = nullptr;
    engine::Text* textCount = nullptr;

    void SetData(const SpecItem& item);
    int GetOwnedCount() const;
    void Refresh();
    void OnPointerDown(engine::PointerEventData& data) override;
};

// The player's power-ups, one icon per row of the item table in table order, made when it
// starts and laid out in one row; the counts are read again each time it is shown and whenever
// the player's power-up total changes.
class ItemInventory final : public engine::Component {
public:
    std::vector<InventoryItemIcon*> itemIcons;
    float iconSize = 84, spacing = 10;

    void InitInventory();
    void ItemCountRefresh();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDestroy() override;
};
