#pragma once
#include <memory>

namespace engine {

// Weak reference to a GameObject or Component: reads empty once the target is destroyed
// (at the end of the frame in which Destroy was called).
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(T* target) : _target(target) {
        if (target) _life = target->LifeToken();
    }
    Handle(T& target) : Handle(&target) {}

    T* Get() const { return _life.expired() ? nullptr : _target; }
    T* operator->() const { return Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    void Reset() { *this = Handle(); }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }

private:
    T* _target = nullptr;
    std::weak_ptr<const void> _life;
};

}  // namespace engine
