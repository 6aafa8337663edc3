#pragma once
#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"

// Keeps its object's tree alive across scene loads; the services live under it.
class DontDestoryObject final : public engine::Component {
protected:
    void Start() override { GetEngine().DontDestroyOnLoad(GetGameObject()); }
};
