#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Component;
class Engine;

// Delayed and repeating calls owned by components, on scaled time.
class InvokeScheduler {
public:
    explicit InvokeScheduler(Engine& engine) : _engine(engine) {}

    void Add(Component& owner, std::function<void()> fn, float delay, float period, bool repeating, std::string key);
    // An empty key with all=true cancels everything of the owner.
    void Cancel(Component& owner, std::string_view key, bool all);
    bool IsInvoking(const Component& owner, std::string_view key, bool all) const;
    void RunPhase();
    std::size_t Count() const;

private:
    struct Entry {
        Component* owner;
        std::function<void()> fn;
        std::string key;
        std::int64_t dueUs;
        std::int64_t periodUs;
        bool repeating;
        int lastFrame;  // never fires twice in a frame, nor in the frame it was made
        bool dead = false;
    };
    void Drop(Entry& entry);

    Engine& _engine;
    std::vector<std::unique_ptr<Entry>> _entries;
    int _depth = 0;
};

}  // namespace engine
