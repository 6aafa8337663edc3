#pragma once
#include <deque>
#include <map>
#include <string>

#include "client/ui/SceneSingleton.h"
#include "engine/base/Handle.h"

// Pool of inactive instances by template name: popups, list rows and effects are taken from it
// and handed back instead of being made and destroyed each time.
class ObjectGenerator final : public SceneSingleton<ObjectGenerator> {
public:
    // The template's own root values, as its builder left them.
    struct TemplateShape {
        engine::Vec2 scale{1, 1};
        engine::Vec2 size;
    };

    // An active instance under `parent`, with the template's scale and a zero local position;
    // the oldest pooled one of that name when one waits. Null for no template.
    engine::GameObject* GenerateObject(const engine::Template* tmpl, engine::GameObject* parent);
    // Deactivates the object and keeps it under the pool's node for the next GenerateObject.
    void UnActiveObject(engine::GameObject& object);

    // Builds one instance into the pool when the template was never built.
    TemplateShape Shape(const engine::Template& tmpl);
    std::size_t PooledCount(const std::string& name) const;

private:
    engine::GameObject& Build(const engine::Template& tmpl, engine::GameObject* parent);

    std::map<std::string, std::deque<engine::Handle<engine::GameObject>>> _unActiveObjectList;
    std::map<std::string, TemplateShape> _shapes;
};
