/*
 * Builds the tooltip's objects and lays them out anew for each text. The template creates the
 * bubble and two labels and hands them to the component; SetText then fills them, picks the bubble
 * for the direction and fits its height to the description.
 */
#include "client/ui/CommonToolTip.h"

#include "client/ui/UIManager.h"
#include "client/ui/UISpriteManager.h"

namespace {

// Insets from the parent's bottom-left and top-right corners, the way an editor shows them.
void SetInsets(engine::RectTransform& rt, engine::Vec2 bottomLeft, engine::Vec2 topRight) {
    rt.SetAnchors({0, 0}, {1, 1});
    engine::Vec2 size = topRight - bottomLeft;
    rt.SetSizeDelta(size);
    engine::Vec2 pivot = rt.Pivot();
    // With stretched anchors the position is that of the pivot between the insets. For {24, 20}
    // and {-24, -120} the size delta is {-48, -140}, and a centred pivot gives {24 - 24, 20 - 70}
    // = {0, -50}.
    rt.SetAnchoredPosition({bottomLeft.x + size.x * pivot.x, bottomLeft.y + size.y * pivot.y});
}

engine::Text& AddLabel(engine::GameObject& parent, const char* name, float size) {
    auto& object = parent.AddChild(name);
    auto& text = object.AddComponent<engine::Text>();
    text.font = "Text";
    text.fontSize = size;
    text.SetColor({60, 60, 90, 255});
    text.raycastTarget = false;
    return text;
}

}  // namespace

engine::Template CommonToolTip::Template() {
    return {"CommonToolTip", [](engine::GameObject& root) {
                root.GetTransform().SetSizeDelta({350, 200});
                auto& bg = root.AddComponent<engine::Image>();
                bg.type = engine::ImageType::Sliced;
                auto& title = AddLabel(root, "TextTitle", 30);
                title.font = "TextBold";
                title.alignment = engine::TextAnchor::UpperCenter;
                auto& desc = AddLabel(root, "TextDesc", 24);
                desc.alignment = engine::TextAnchor::UpperLeft;
                auto& tip = root.AddComponent<CommonToolTip>();
                tip.imageBg = &bg;
                tip.textTitle = &title;
                tip.textDesc = &desc;
            }};
}

void CommonToolTip::SetText(const std::string& title, const std::string& desc, int dir) {
    textTitle->text = title;
    textDesc->text = desc;
    bool below = dir == -1;
    float width = below ? 500 : 350;
    auto* sprites = UISpriteManager::Registered();
    if (sprites) imageBg->sprite = below ? sprites->toolTipBgReverseSpr : sprites->toolTipBgSpr;
    // The pivot is on the top edge when below and on the bottom edge otherwise, so a change of
    // height moves only the far edge.
    RT->SetPivot({0.4227977f, below ? 1.0f : 0.0f});
    // The final width goes in before the text is measured at the end, because the description's
    // width follows it: 500 - 48 = 452 or 350 - 48 = 302.
    RT->SetSizeDelta({width, RT->SizeDelta().y});
    auto& descRt = textDesc->GetTransform();
    if (below)
        SetInsets(descRt, {24, 20}, {-24, -120});
    else
        SetInsets(descRt, {24, 70}, {-24, -70});
    // The title sits in the band above the description.
    auto& titleRt = textTitle->GetTransform();
    titleRt.SetAnchors({0, 1}, {1, 1});
    titleRt.SetSizeDelta({-48, 44});
    titleRt.SetAnchoredPosition({0, below ? -86.0f : -38.0f});
    // The vertical insets sum to 140 in both layouts, 20 + 120 and 70 + 70, which is extraHeight,
    // so the description gets exactly its preferred height.
    RT->SetSizeDelta({width, textDesc->PreferredHeight() + extraHeight});
}

void CommonToolTip::OnPointerDown(engine::PointerEventData&) { UIManager::Instance().HideToolTip(); }
