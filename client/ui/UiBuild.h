#pragma once
// Small builders for screens made in code: a canvas fitted to the reference resolution, and
// images and texts placed by anchor, offset and size in reference units.
#include <string>
#include <string_view>

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAnchor.h"

namespace ui {

struct Place {
    engine::Vec2 anchor{0.5f, 0.5f};
    engine::Vec2 position;  // from the anchor, y up
    engine::Vec2 size{100, 100};
};

// A root canvas at the 720x1280 reference, following the screen's width.
engine::GameObject& AddCanvas(engine::Scene& scene, std::string name, int sortingOrder);
// Fills the parent's rectangle.
void Stretch(engine::GameObject& object);
void Put(engine::GameObject& object, const Place& place);

engine::Image& AddImage(engine::GameObject& parent, std::string name, std::string_view sprite, const Place& place);
engine::Text& AddText(engine::GameObject& parent, std::string name, std::string text, const Place& place,
                      float fontSize, engine::Color color = {255, 255, 255, 255},
                      engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button: its picture, a white label outlined in the button's own rim colour (so it reads on
// the lightest part of the face) and the pressed look and tap sound of every button.
engine::Button& AddButton(engine::GameObject& parent, std::string name, std::string_view sprite, const Place& place,
                          std::string label, float fontSize);

// A scrolling list: a masked view named `name` at `place`, its "Content" child, and the list
// component on the view, given its content.
template <class List>
List& AddScrollList(engine::GameObject& parent, std::string name, const Place& place) {
    auto& view = parent.AddChild(std::move(name));
    Put(view, place);
    view.template AddComponent<engine::RectMask2D>();
    auto& content = view.AddChild("Content");
    auto& list = view.template AddComponent<List>();
    list.content = &content;
    return list;
}

}  // namespace ui
