#pragma once
#include <vector>

#include "engine/Component.h"
#include "engine/ui/Sprite.h"

namespace engine {

// A small burst of sprites thrown out from the object's pivot: each flies with its own speed
// and direction, falls with gravity, shrinks or grows and fades out over its lifetime.
// Positions are the object's local units (y up), so the burst moves and scales with it.
class ParticleBurst final : public Component {
public:
    Sprite sprite;  // a plain square of `color` without one
    Color color;
    Vec2 size{24, 24};
    float lifetime = 0.8f;  // seconds
    float minSpeed = 150, maxSpeed = 350;
    float direction = 90;  // ccw degrees, 90 = up
    float spread = 360;    // degrees around the direction
    float gravity = -600;  // units per second squared along y
    float startScale = 1, endScale = 0.3f;
    bool fade = true;

    void Emit(int count);
    void Clear() { _particles.clear(); }
    int AliveCount() const { return static_cast<int>(_particles.size()); }

    struct Particle {
        Vec2 position, velocity;
        float age = 0;
        float rotation = 0;
    };
    const std::vector<Particle>& Particles() const { return _particles; }

protected:
    void Update() override;
    void OnRender(RenderContext& ctx) override;
    void OnDisable() override { _particles.clear(); }

private:
    std::vector<Particle> _particles;
};

}  // namespace engine
