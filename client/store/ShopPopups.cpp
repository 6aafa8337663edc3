/*
 * Builds the widget trees of the shop and pack popups in code and wires them to their classes.
 * Shop and StarterPack each return a template whose function adds the popup component to a root,
 * creates its parts and stores pointers to them in the component's public fields. The popup
 * classes use those fields without testing them, so a builder has to fill every one. Texts and
 * prices given here are placeholders until the popups and rows write their own. Register ties each
 * template to the type by which it is opened.
 */
#include "client/store/ShopPopups.h"

#include <string>

#include "client/store/PopupIAPShop.h"
#include "client/store/PopupStarterPack.h"
#include "client/ui/ButtonFeel.h"
#include "client/ui/PopupParts.h"
#include "client/ui/UiBuild.h"
#include "engine/ui/RectMask2D.h"

namespace {

const engine::Color ink{60, 60, 90, 255};
const engine::Color rowTint{255, 248, 228, 255};
// Sizes shared between the row template and the list in Shop, so the list's width and spacing
// follow the rows.
constexpr float rowWidth = 620, rowHeight = 130, rowSpacing = 12;
// In item id order: entry i is item id i + 1, matching the counts that RefreshInventory writes.
const char* const itemSprites[] = {"item_DoubleDaub", "item_FreeDaub",    "item_DoubleCoin", "item_DoubleXP",
                                   "item_InstantWin", "item_MoneySquare", "item_Chest"};

// Takes any callable without arguments and adapts it to the event's signature. The owner is the
// component whose method is called, and the callable is copied into the handler, so it may be a
// temporary.
template <class F>
engine::Button& Button(engine::GameObject& parent, std::string name, std::string_view sprite, const ui::Place& place,
                       std::string label, float fontSize, engine::Object* owner, F onClick) {
    auto& button = ui::AddButton(parent, std::move(name), sprite, place, std::move(label), fontSize);
    button.onClick.Subscribe(owner, "click", [onClick](engine::Object&, const engine::ButtonClick&) { onClick(); });
    return button;
}

engine::Text& LabelOf(engine::Button& button) {
    // Relies on ui::AddButton giving the button a child named "Text" with a Text component;
    // nothing is checked, so use it only on buttons that have a label.
    return *button.GetGameObject().Find("Text")->GetComponent<engine::Text>();
}

// Each badge in a picture of its own colour: tinting the red one would darken it.
engine::GameObject& Badge(engine::GameObject& row, std::string name, std::string text, std::string_view sprite) {
    // All badges take the same corner of the row, and ProductScrollItem::Refresh decides which are
    // visible.
    auto& badge = ui::AddImage(row, std::move(name), sprite, {{0, 1}, {92, -14}, {170, 44}});
    auto& label = ui::AddText(badge.GetGameObject(), "Text", std::move(text), {{0.5f, 0.5f}, {0, 2}, {150, 36}}, 22);
    // The label shrinks from 22 down to 12 to fit its 150 units, so a long text such as "MOST
    // POPULAR" stays inside the 170 wide badge.
    label.bestFit = true;
    label.maxSize = 22;
    label.minSize = 12;
    return badge.GetGameObject();
}

engine::Template ProductRow() {
    return {
        "ProductScrollItem", [](engine::GameObject& root) {
            root.GetTransform().SetSizeDelta({rowWidth, rowHeight});
            auto& back = ui::AddImage(root, "Back", "popup_panel", {});
            ui::Stretch(back.GetGameObject());
            back.SetColor(rowTint);
            // Added before the buttons, because their handlers capture its address and use it as
            // the owner of the subscription.
            auto& row = root.AddComponent<ProductScrollItem>();
            row.productImage = &ui::AddImage(root, "Image", "coinStep_1", {{0, 0.5f}, {90, -4}, {110, 110}});
            // Pictures do not take touches, so a drag that starts on one still reaches what lies
            // beneath it.
            row.productImage->raycastTarget = false;
            row.countText = &ui::AddText(root, "Count", "", {{0, 0.5f}, {270, -4}, {190, 70}}, 48, ink);
            row.countText->outlineColor = {255, 255, 255, 255};
            row.countText->outlineWidth = 2;
            // One place for all three buttons: a row is sold in one way, and Refresh activates the
            // button that fits.
            const ui::Place buttonPlace{{1, 0.5f}, {-112, 0}, {200, 92}};
            auto& iap =
                Button(root, "BtnIAP", "button_green", buttonPlace, "$0.99", 36, &row, [r = &row] { r->OnPressBuy(); });
            row.iapButton = &iap.GetGameObject();
            // Kept so that Refresh can replace the placeholder price with the one from the table.
            row.iapPriceButtonText = &LabelOf(iap);
            auto& coin = Button(root, "BtnCoin", "button_yellow", buttonPlace, "0", 36, &row,
                                [r = &row] { r->OnPressBuyByCoin(); });
            row.coinButton = &coin.GetGameObject();
            row.coinPriceButtonText = &LabelOf(coin);
            // Moved right and narrowed to make room for the coin picture at the button's left
            // side.
            row.coinPriceButtonText->GetTransform().SetAnchoredPosition({22, 4});
            row.coinPriceButtonText->GetTransform().SetSizeDelta({120, 72});
            ui::AddImage(coin.GetGameObject(), "Coin", "coin", {{0, 0.5f}, {40, 2}, {48, 48}}).raycastTarget = false;
            auto& ad =
                Button(root, "BtnAd", "button_blue", buttonPlace, "Free", 34, &row, [r = &row] { r->OnPressBuyAds(); });
            row.adButton = &ad.GetGameObject();
            // The button's own background, which Refresh tints together with the icon when no
            // videos are left.
            row.adButtonImage = ad.GetGameObject().GetComponent<engine::Image>();
            LabelOf(ad).GetTransform().SetAnchoredPosition({26, 4});
            LabelOf(ad).GetTransform().SetSizeDelta({110, 72});
            // Starts with the coin picture; Refresh swaps it for the power-up one on rows of that
            // kind.
            row.adIconImage = &ui::AddImage(ad.GetGameObject(), "Icon", "coinAd", {{0, 0.5f}, {44, 2}, {60, 60}});
            row.adIconImage->raycastTarget = false;
            row.mostObj = &Badge(root, "Most", "MOST POPULAR", "badge");
            row.bestObj = &Badge(root, "Best", "BEST VALUE", "button_yellow");
            row.freeObj = &Badge(root, "Free", "FREE", "button_green");
        }};
}

void BuildTabs(engine::GameObject& panel, PopupIAPShop& popup) {
    auto tab = [&](std::string name, std::string label, float x) -> engine::Toggle& {
        // The tabs sit at -150 and 150 and are 290 wide, which leaves a gap of 10 between them.
        auto& back = ui::AddImage(panel, std::move(name), "button_grey", {{0.5f, 1}, {x, -150}, {290, 90}});
        auto& on = ui::AddImage(back.GetGameObject(), "On", "button_blue", {});
        ui::Stretch(on.GetGameObject());
        // The blue cover lies over the whole tab, so it must not take the touch meant for the
        // toggle on the grey image below.
        on.raycastTarget = false;
        auto& text = ui::AddText(back.GetGameObject(), "Text", std::move(label), {{0.5f, 0.5f}, {0, 4}, {250, 70}}, 36);
        text.outlineColor = {40, 60, 140, 255};
        text.outlineWidth = 3;
        auto& toggle = back.GetGameObject().AddComponent<engine::Toggle>();
        // The toggle shows its state through this blue cover; the grey image under it stays as the
        // look of the tab not chosen.
        toggle.graphic = &on;
        return toggle;
    };
    popup.coinToggle = &tab("TabCoin", "Coins", -150);
    popup.powerUpToggle = &tab("TabPowerUp", "Power-Ups", 150);
    // A tab is chosen, never unchosen by a second tap.
    popup.coinToggle->onValueChanged.Subscribe(&popup, "coin",
                                               [p = &popup](engine::Object&, const engine::ToggleChanged&) {
                                                   // The new value is ignored on purpose. Tapping the
                                                   // open tab turns its toggle off, and passing true
                                                   // turns it on again; it also refills the list, which
                                                   // returns to its first row.
                                                   p->ChangeToggleCoin(true);
                                               });
    popup.powerUpToggle->onValueChanged.Subscribe(&popup, "powerup",
                                                  [p = &popup](engine::Object&, const engine::ToggleChanged&) {
                                                      p->ChangeTogglePowerUp(true);
                                                  });
}

void BuildPackageBanner(engine::GameObject& panel, PopupIAPShop& popup) {
    // Has the same place and size as the inventory panel, since the tabs show one of the two at a
    // time. Changing one means changing the other.
    popup.packageBgImage = &ui::AddImage(panel, "PackagePanel", "packageBanner1", {{0.5f, 1}, {0, -315}, {620, 200}});
    auto& banner = popup.packageBgImage->GetGameObject();
    // The banner image serves as the panel itself, so hiding the panel hides the name, hint and
    // icons with it.
    popup.packagePanel = &banner;
    popup.packageNameText = &ui::AddText(banner, "Name", "STARTER PACK", {{0, 0.5f}, {200, 30}, {360, 70}}, 46);
    popup.packageNameText->outlineColor = {120, 40, 20, 255};
    popup.packageNameText->outlineWidth = 4;
    auto& hint = ui::AddText(banner, "Hint", "Tap to see the offer", {{0, 0.5f}, {200, -36}, {360, 40}}, 26);
    hint.outlineColor = {120, 40, 20, 255};
    hint.outlineWidth = 2;
    // The icons are stacked on one spot and RefreshPackageBanner leaves at most one active. The
    // loop's 3 has to match the size of packageIcons, and the order the indexes given by
    // PackageIconFor.
    for (int i = 0; i < 3; ++i)
        popup.packageIcons[i] =
            &ui::AddImage(banner, "PackageIcon" + std::to_string(i + 1), "packageSprite_" + std::to_string(i + 1),
                          {{1, 0.5f}, {-110, 0}, {170, 170}})
                 .GetGameObject();
    // The banner is a plain image, so it gets its click event from ButtonFeel; the whole area
    // opens the offer.
    ButtonFeel::Add(banner).onClick.Subscribe(&popup, "pack",
                                              [p = &popup](engine::Object&, const engine::ButtonClick&) {
                                                  p->OnClickStarterPack();
                                              });
}

void BuildInventory(engine::GameObject& panel, PopupIAPShop& popup) {
    auto& inventory = ui::AddImage(panel, "InventoryPanel", "card_frame", {{0.5f, 1}, {0, -315}, {620, 200}});
    popup.inventoryPanel = &inventory.GetGameObject();
    ui::AddText(*popup.inventoryPanel, "Caption", "Your Power-Ups", {{0.5f, 1}, {0, -30}, {500, 44}}, 30, ink);
    for (int i = 0; i < 7; ++i) {
        // Seven items in steps of 85 run from -255 to 255, which centres them in the panel: the
        // fourth, i = 3, sits at 0.
        const float x = -255 + 85.0f * i;
        ui::AddImage(*popup.inventoryPanel, std::string("Item") + std::to_string(i + 1), itemSprites[i],
                     {{0.5f, 0.5f}, {x, -5}, {72, 72}});
        // Appended in the same order as the pictures, because RefreshInventory derives the item id
        // from the position in this vector.
        popup.inventoryCounts.push_back(&ui::AddText(*popup.inventoryPanel, "Count" + std::to_string(i + 1), "0",
                                                     {{0.5f, 0.5f}, {x, -62}, {80, 36}}, 28, ink));
    }
}

engine::Template Shop() {
    return {"PopupIAPShop", [](engine::GameObject& root) {
                auto& popup = root.AddComponent<PopupIAPShop>();
                auto& panel = ui::PopupPanel(root, {680, 1200});
                ui::PopupTitle(panel, "Shop");
                BuildTabs(panel, popup);
                BuildPackageBanner(panel, popup);
                BuildInventory(panel, popup);
                // The list is 20 wider than a row and 590 high. Four rows with their gaps and the
                // top padding take 6 + 4 * 130 + 3 * 12 = 562, so the edge of a fifth row shows
                // and hints that there is more to scroll.
                auto& list = ui::AddScrollList<ProductScroll>(panel, "ProductScroll",
                                                              {{0.5f, 0}, {0, 470}, {rowWidth + 20, 590}});
                list.scrollType = ScrollType::Vertical;
                list.contentCornerPos = ScrollContentPos::Up_Center;
                list.spacing_Y = rowSpacing;
                list.padding_top = 6;
                list.padding_bottom = 6;
                // Set while building, since InitScroll hands this template to the list each time a
                // tab is filled.
                list.itemTemplate = ProductRow();
                popup.productScroll = &list;
                ui::PopupCloseButton(panel, popup, "Close");
            }};
}

engine::Template StarterPack() {
    return {
        "PopupStarterPack", [](engine::GameObject& root) {
            auto& popup = root.AddComponent<PopupStarterPack>();
            auto& panel = ui::PopupPanel(root, {660, 1040});
            popup.packageBgImage = &ui::AddImage(panel, "Banner", "packageBanner1", {{0.5f, 1}, {0, -150}, {620, 240}});
            popup.packageNameText = &ui::AddText(popup.packageBgImage->GetGameObject(), "Name", "STARTER PACK",
                                                 {{0.5f, 0.5f}, {0, 0}, {560, 90}}, 60);
            popup.packageNameText->outlineColor = {120, 40, 20, 255};
            popup.packageNameText->outlineWidth = 5;
            ui::AddImage(panel, "Coin", "coin", {{0.5f, 1}, {-110, -340}, {80, 80}});
            popup.coinCountText =
                &ui::AddText(panel, "CoinCount", "0", {{0.5f, 1}, {40, -340}, {240, 80}}, 56, {240, 150, 20, 255});
            popup.coinCountText->outlineColor = {255, 255, 255, 255};
            popup.coinCountText->outlineWidth = 3;
            for (int k = 0; k < 7; ++k) {
                // Four slots above and three below, both rows centred: the upper ones at -210,
                // -70, 70 and 210, the lower ones at -140, 0 and 140. With slots 120 wide, the
                // step of 140 leaves 20 between them.
                const bool top = k < 4;
                const float x = top ? -210 + 140.0f * k : -140 + 140.0f * (k - 4);
                auto& slot = ui::AddImage(panel, "Reward" + std::to_string(k + 1), "itemEmptySpr",
                                          {{0.5f, 0.5f}, {x, top ? 60.0f : -100.0f}, {120, 120}});
                auto& icon = slot.GetGameObject().AddComponent<RewardItemIcon>();
                icon.imageItem = &ui::AddImage(slot.GetGameObject(), "Image", "coin", {{0.5f, 0.5f}, {0, 8}, {84, 84}});
                icon.textCount =
                    &ui::AddText(slot.GetGameObject(), "Count", "", {{0.5f, 0}, {0, -14}, {130, 40}}, 30, ink);
                // The order matters: SetPopup puts reward 2 into the first slot and reward 8 into
                // the seventh, and switches off slots whose reward is empty.
                popup.rewardIconList.push_back(&icon);
            }
            auto& buy = Button(panel, "BtnBuy", "button_green", {{0.5f, 0}, {0, 190}, {380, 110}}, "$4.99", 48, &popup,
                               [p = &popup] { p->OnPressBuy(); });
            // The price is the buy button's own label, so SetPopup changes the button's text by
            // writing to priceText.
            popup.priceText = &LabelOf(buy);
            Button(panel, "BtnNoThanks", "button_grey", {{0.5f, 0}, {0, 70}, {260, 80}}, "No Thanks", 30, &popup,
                   [p = &popup] { p->OnClickNoThanks(); });
        }};
}

}  // namespace

// Each type must be paired with the template that carries its class. Openers cast the opened popup
// to the class they expect, such as PopupStarterPack in OnClickStarterPack; with the wrong
// template the cast gives null and the popup is never filled.
void ShopPopups::Register(PopupList& list) {
    list.Register(PopupType::PopupIAPShop, Shop());
    list.Register(PopupType::PopupStarterPack, StarterPack());
}
