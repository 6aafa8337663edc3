/*
 * Simulates and draws short-lived particles in the object's local units. Emit adds them at the
 * origin with random speed and angle, Update moves and expires them, and OnRender derives size and
 * alpha from age and converts positions to world space.
 */
#include "engine/fx/ParticleBurst.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/GameObject.h"
#include "engine/RenderContext.h"
#include "engine/Time.h"
#include "engine/base/Random.h"

namespace engine {

void ParticleBurst::Emit(int count) {
    Random& random = Random::Shared();
    for (int i = 0; i < count; ++i) {
        // Direction 90 with spread 60 gives angles from 60 to 120 degrees.
        float degrees = direction + random.Range(-spread / 2, spread / 2);
        float rad = degrees * std::numbers::pi_v<float> / 180;
        float speed = random.Range(std::min(minSpeed, maxSpeed), std::max(minSpeed, maxSpeed));
        _particles.push_back({{}, {std::cos(rad) * speed, std::sin(rad) * speed}, 0, random.Range(0.0f, 360.0f)});
    }
}

void ParticleBurst::Update() {
    float dt = Time::DeltaTime();
    for (Particle& p : _particles) {
        p.age += dt;
        // Velocity changes before position, so gravity already affects the first step.
        p.velocity.y += gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    // Runs after ageing, so a particle that has reached its lifetime is gone before it can be
    // drawn.
    std::erase_if(_particles, [this](const Particle& p) { return p.age >= lifetime; });
}

void ParticleBurst::OnRender(RenderContext& ctx) {
    const RectTransform& t = GetTransform();
    Vec2 worldScale = t.WorldScale();
    for (const Particle& p : _particles) {
        float life = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0f, 1.0f) : 1;
        float scale = startScale + (endScale - startScale) * life;
        Color tint = color;
        // Alpha 200 at a quarter of the lifetime becomes 150.
        if (fade) tint.a = static_cast<std::uint8_t>(std::lround(tint.a * (1 - life)));
        tint = ctx.Tint(tint);
        if (tint.a == 0) continue;
        Vec2 centre = t.LocalToWorld(p.position);
        float w = size.x * scale * worldScale.x, h = size.y * scale * worldScale.y;
        Rect dst{centre.x - w / 2, centre.y - h / 2, w, h};
        // Only sprites use the particle's rotation; plain squares are drawn upright.
        if (sprite.IsValid())
            ctx.renderer.DrawSprite({sprite.texture, sprite.rect, dst, tint, p.rotation, {0.5f, 0.5f}});
        else
            ctx.renderer.FillRect(dst, tint);
    }
}

}  // namespace engine
