/*
 * Builds canvases, pictures, labels and buttons as scene objects. The image and text builders each
 * add a child, place it with Put and then attach their component. AddButton is layered on both:
 * the image forms the face, a text child carries the label, and ButtonFeel finishes the object and
 * supplies the returned button.
 */
#include "client/ui/UiBuild.h"

#include "client/ui/ButtonFeel.h"
#include "client/ui/GameArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace ui {
namespace {

// The darker rim each button picture has below its face.
engine::Color RimOf(std::string_view sprite) {
    struct Rim {
        std::string_view sprite;
        engine::Color color;
    };
    static constexpr Rim rims[] = {{"button_green", {27, 122, 49, 255}},
                                   {"button_blue", {29, 74, 158, 255}},
                                   {"button_red", {163, 31, 44, 255}},
                                   {"button_yellow", {179, 107, 0, 255}},
                                   {"button_grey", {102, 111, 130, 255}}};
    for (const auto& rim : rims)
        if (rim.sprite == sprite) return rim.color;
    // A picture missing from the table gets a dark blue outline, so a white label still stands
    // out.
    return {20, 24, 60, 255};
}

constexpr float labelOutline = 4;  // reference units

}  // namespace

engine::GameObject& AddCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    auto& object = scene.CreateObject(std::move(name));
    object.AddComponent<engine::CanvasScaler>();
    object.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    return object;
}

void Stretch(engine::GameObject& object) {
    auto& rt = object.GetTransform();
    // The anchors span the parent's corners, so a zero size delta means exactly the parent's size,
    // and the object follows when the parent is resized.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}

void Put(engine::GameObject& object, const Place& place) {
    auto& rt = object.GetTransform();
    // Both anchors on one point make the size absolute instead of relative to the parent.
    rt.SetAnchors(place.anchor, place.anchor);
    rt.SetAnchoredPosition(place.position);
    rt.SetSizeDelta(place.size);
}

engine::Image& AddImage(engine::GameObject& parent, std::string name, std::string_view sprite, const Place& place) {
    auto& object = parent.AddChild(std::move(name));
    Put(object, place);
    auto* image = &object.AddComponent<engine::Image>();
    // Without a current GameArt the object is still built and placed, with its sprite left at the
    // default.
    if (auto* art = GameArt::Current()) image->sprite = art->Sprite(sprite);
    // A picture with borders is sliced so its corners keep their shape when the place is larger
    // than the art.
    if (image->sprite.borders.Any()) image->type = engine::ImageType::Sliced;
    return *image;
}

engine::Text& AddText(engine::GameObject& parent, std::string name, std::string text, const Place& place,
                      float fontSize, engine::Color color, engine::TextAnchor alignment) {
    auto& object = parent.AddChild(std::move(name));
    Put(object, place);
    auto* label = &object.AddComponent<engine::Text>();
    label->text = std::move(text);
    label->font = GameArt::titleFont;
    label->fontSize = fontSize;
    label->SetColor(color);
    label->alignment = alignment;
    // Labels take no pointer hits, so a tap on a button's text reaches the button under it.
    label->raycastTarget = false;
    return *label;
}

engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string_view sprite, const Place& place,
                          std::string label, float fontSize) {
    auto& image = AddImage(parent, std::move(name), sprite, place);
    auto& object = image.GetGameObject();
    // The label box is inset and raised 4 units from the centre, towards the face above the rim. A
    // 200x80 button gets a 160x60 box.
    const Place inside{{0.5f, 0.5f}, {0, 4}, {place.size.x - 40, place.size.y - 20}};
    auto& text = AddText(object, "Text", std::move(label), inside, fontSize);
    text.outlineColor = RimOf(sprite);
    text.outlineWidth = labelOutline;
    // A long label shrinks to fit instead of spilling out, down to half the asked size: 40 may
    // drop to 20.
    text.bestFit = true;
    text.maxSize = fontSize;
    text.minSize = fontSize / 2;
    return ButtonFeel::Add(object);
}

}  // namespace ui
