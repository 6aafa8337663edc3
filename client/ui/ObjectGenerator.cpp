/*
 * Hands out instances of templates and takes them back into one queue per name, oldest first. The
 * name is the only link between an object and its queue, so templates sharing a name also share
 * instances and the recorded shape.
 */
#include "client/ui/ObjectGenerator.h"

engine::GameObject& ObjectGenerator::Build(const engine::Template& tmpl, engine::GameObject* parent) {
    engine::GameObject& made = engine::Instantiate(tmpl, parent);
    // UnActiveObject files by the object's name and GenerateObject looks up by the template's, so
    // the two must match; renaming an object while it is out sends it to another queue.
    made.SetName(tmpl.name);
    auto& rt = made.GetTransform();
    // Recorded at the first build only, before any caller can resize or scale the instance.
    if (!_shapes.contains(tmpl.name)) _shapes[tmpl.name] = {rt.LocalScale(), rt.Size()};
    return made;
}

engine::GameObject* ObjectGenerator::GenerateObject(const engine::Template* tmpl, engine::GameObject* parent) {
    if (!tmpl) return nullptr;
    engine::GameObject* object = nullptr;
    auto& queue = _unActiveObjectList[tmpl->name];
    while (!object && !queue.empty()) {
        object = queue.front().Get();  // empty when its scene took it down meanwhile
        queue.pop_front();
    }
    if (object) {
        object->SetParent(parent, false);
        object->SetActive(true);
    } else {
        object = &Build(*tmpl, parent);
    }
    auto& rt = object->GetTransform();
    // A reused object may come back scaled, so the recorded scale is applied again; its size is
    // left as the last user had it.
    rt.SetLocalScale(_shapes[tmpl->name].scale);
    rt.SetAnchoredPosition({});
    return object;
}

void ObjectGenerator::UnActiveObject(engine::GameObject& object) {
    object.SetActive(false);
    object.SetParent(&GetGameObject(), false);
    auto& queue = _unActiveObjectList[object.Name()];
    engine::Handle<engine::GameObject> handle(object);
    for (const auto& queued : queue)
        if (queued == handle) return;  // handed back twice: keep one entry
    queue.push_back(handle);
}

ObjectGenerator::TemplateShape ObjectGenerator::Shape(const engine::Template& tmpl) {
    if (auto it = _shapes.find(tmpl.name); it != _shapes.end()) return it->second;
    engine::GameObject& made = Build(tmpl, &GetGameObject());
    UnActiveObject(made);
    return _shapes[tmpl.name];
}

std::size_t ObjectGenerator::PooledCount(const std::string& name) const {
    // Uses find because operator[] would add an empty queue and cannot be called in a const
    // method.
    auto it = _unActiveObjectList.find(name);
    if (it == _unActiveObjectList.end()) return 0;
    std::size_t live = 0;
    for (const auto& h : it->second) live += h ? 1 : 0;
    return live;
}
