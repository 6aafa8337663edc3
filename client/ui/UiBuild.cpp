#include "client/ui/UiBuild.h"

#include "client/ui/GameArt.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"

namespace ui {

engine::GameObject& AddCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    auto& object = scene.CreateObject(std::move(name));
    object.AddComponent<engine::CanvasScaler>();
    object.AddComponent<engine::Canvas>().SetSortingOrder(sortingOrder);
    return object;
}

void Stretch(engine::GameObject& object) {
    auto& rt = object.GetTransform();
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    rt.SetAnchoredPosition({0, 0});
}

void Put(engine::GameObject& object, const Place& place) {
    auto& rt = object.GetTransform();
    rt.SetAnchors(place.anchor, place.anchor);
    rt.SetAnchoredPosition(place.position);
    rt.SetSizeDelta(place.size);
}

engine::Image& AddImage(engine::GameObject& parent, std::string name, std::string_view sprite, const Place& place) {
    auto& object = parent.AddChild(std::move(name));
    Put(object, place);
    auto* image = &object.AddComponent<engine::Image>();
    if (auto* art = GameArt::Current()) image->sprite = art->Sprite(sprite);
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
    label->raycastTarget = false;
    return *label;
}

}  // namespace ui
