#pragma once
#include "client/data/ProductData.h"
#include "client/store/ShopStates.h"
#include "client/ui/DynamicScroll.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

// The shop's list of catalogue rows for one tab.
class ProductScroll final : public DynamicScroll<ProductData> {
public:
    engine::Template itemTemplate;

    void InitScroll(ShopToggleState toggleState);
};

// One catalogue row: what it gives, its picture and badge, and the one button that buys it
// with money, with coins or with a video.
class ProductScrollItem final : public DynamicScrollItem<ProductData> {
public:
    ProductData productData;
    engine::Image* productImage = nullptr;
    engine::GameObject* iapButton = nullptr;
    engine::GameObject* coinButton = nullptr;
    engine::GameObject* adButton = nullptr;
    engine::Image* adButtonImage = nullptr;
    engine::Image* adIconImage = nullptr;
    engine::Text* iapPriceButtonText = nullptr;
    engine::Text* coinPriceButtonText = nullptr;
    engine::Text* countText = nullptr;
    engine::GameObject* mostObj = nullptr;
    engine::GameObject* bestObj = nullptr;
    engine::GameObject* freeObj = nullptr;

    void SetData(const ProductData& newData, int newIndex, DynamicScroll<ProductData>* scroll) override;
    void Refresh() override;
    bool CheckIfAdButtonEnabled() const;

    void OnPressBuy();
    void OnPressBuyByCoin();
    void OnPressBuyAds();
};
