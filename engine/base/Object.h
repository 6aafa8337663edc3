#pragma once
#include <memory>

namespace engine {

// Base of everything a Handle can point at: it owns the token whose expiry tells handles
// that the object is gone.
class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    std::weak_ptr<const void> LifeToken() const { return _life; }

private:
    std::shared_ptr<const void> _life = std::make_shared<char>();
};

}  // namespace engine
