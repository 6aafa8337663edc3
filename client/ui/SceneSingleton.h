#pragma once
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

// Base of a component type of which one instance serves the whole program. The first one made
// registers itself; a later one neither replaces it nor is destroyed. The services are added
// once at start (GameScenes::BuildServices), so Instance() finds one or throws naming the type.
template <class T>
class SceneSingleton : public engine::Component {
public:
    static T& Instance() {
        if (T* live = Registered()) return *live;
        if (engine::Engine* engine = engine::Engine::TryCurrent())
            for (engine::Scene* scene : {&engine->ActiveScene(), &engine->PersistentScene()})
                for (std::size_t i = 0; i < scene->RootCount(); ++i)
                    if (T* found = scene->Root(i).template GetComponentInChildren<T>()) {
                        Register(found);
                        return *found;
                    }
        throw std::logic_error(TypeName() + " used before start-up installed it");
    }
    // The registered instance, without looking for one.
    static T* Registered() { return _life.expired() ? nullptr : static_cast<T*>(_instance); }

protected:
    // Only the base is registered here: T is not built yet, so the cast waits for Registered().
    SceneSingleton() {
        if (Registered()) return;
        _instance = this;
        _life = LifeToken();
    }

private:
    static void Register(T* instance) {
        _instance = instance;
        _life = instance->LifeToken();
    }

    static std::string TypeName() {
        int status = 0;
        std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status),
                                                    std::free);
        return status == 0 ? name.get() : typeid(T).name();
    }

    static inline SceneSingleton* _instance = nullptr;
    static inline std::weak_ptr<const void> _life;
};
