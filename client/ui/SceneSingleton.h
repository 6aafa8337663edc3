#pragma once
#include <memory>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

// Base of a component type of which one instance serves the whole program. The first one made
// registers itself; a later one neither replaces it nor is destroyed. Instance() finds or, as a
// last resort, makes one on an object of its own in the persistent scene.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        if (T* live = Registered()) return live;
        engine::Engine* engine = engine::Engine::TryCurrent();
        if (!engine) return nullptr;
        for (engine::Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()})
            for (std::size_t i = 0; i < scene->RootCount(); ++i)
                if (T* found = scene->Root(i).template GetComponentInChildren<T>()) {
                    Register(found);
                    return found;
                }
        auto& holder = engine->PersistentScene().CreateObject("Singleton");
        return &holder.template AddComponent<T>();
    }
    // The registered instance, without looking for or making one.
    static T* Registered() { return _life.expired() ? nullptr : _instance; }

protected:
    SceneSingleton() {
        if (Registered()) return;
        _instance = static_cast<T*>(this);
        _life = LifeToken();
    }

private:
    static void Register(T* instance) {
        _instance = instance;
        _life = instance->LifeToken();
    }

    static inline T* _instance = nullptr;
    static inline std::weak_ptr<const void> _life;
};
