/*
 * Holds shared ownership of added tweens until a phase finds them inactive or taken over by a
 * sequence; killing by target and counting also pass over such tweens.
 */
#pragma once
#include <memory>
#include <vector>

namespace engine {

class Engine;
class GameObject;
class TweenCore;

// Advances the top-level tweens once per frame.
class TweenManager {
public:
    explicit TweenManager(Engine& engine) : _engine(engine) {}
    void Add(std::shared_ptr<TweenCore> tween) { _tweens.push_back(std::move(tween)); }
    void RunPhase();
    int KillTarget(GameObject& target, bool complete);
    std::size_t Count() const;

private:
    Engine& _engine;
    std::vector<std::shared_ptr<TweenCore>> _tweens;
};

}  // namespace engine
