#pragma once
#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/base/Object.h"

namespace engine {

// Multicast notification with (sender, args) handlers. A subscription is identified by its
// owner and its handler (a member function, or a key for lambdas): subscribing the same pair
// again replaces the earlier one. Handlers of an owner that derives from Object are skipped
// once it is destroyed; handlers may unsubscribe anything during Raise.
template <class Args, class Sender = Object>
class Event {
public:
    using Handler = std::function<void(Sender&, const Args&)>;

    // C may be a base class of the owner's type.
    template <class O, class C>
    void Subscribe(O* owner, void (C::*method)(Sender&, const Args&)) {
        static_assert(std::is_base_of_v<C, O>);
        Add(owner, MethodKey(method), [owner, method](Sender& s, const Args& a) { (owner->*method)(s, a); });
    }
    template <class O, class C>
    void Unsubscribe(O* owner, void (C::*method)(Sender&, const Args&)) {
        Remove(owner, MethodKey(method));
    }
    template <class O>
    void Subscribe(O* owner, std::string key, Handler handler) {
        Add(owner, "k:" + key, std::move(handler));
    }
    void Unsubscribe(const void* owner, const std::string& key) { Remove(owner, "k:" + key); }
    void UnsubscribeAll(const void* owner) {
        for (auto& s : _subs)
            if (s->owner == owner) s->removed = true;
        Prune();
    }

    void Raise(Sender& sender, const Args& args) {
        auto snapshot = _subs;  // handlers may change the list
        for (auto& s : snapshot) {
            if (s->removed || (s->tracked && s->life.expired())) continue;
            s->handler(sender, args);
        }
        Prune();
    }

    int Count() const {
        return static_cast<int>(std::count_if(_subs.begin(), _subs.end(), [](const auto& s) {
            return !s->removed && !(s->tracked && s->life.expired());
        }));
    }

private:
    struct Sub {
        const void* owner;
        std::string key;
        Handler handler;
        std::weak_ptr<const void> life;
        bool tracked = false;
        bool removed = false;
    };

    template <class M>
    static std::string MethodKey(M method) {
        std::string key(sizeof(method), '\0');
        std::memcpy(key.data(), &method, sizeof(method));
        return "m:" + key;
    }

    template <class O>
    void Add(O* owner, std::string key, Handler handler) {
        Remove(owner, key);
        auto sub = std::make_shared<Sub>(Sub{owner, std::move(key), std::move(handler), {}, false, false});
        if constexpr (std::is_base_of_v<Object, O>) {
            sub->life = owner->LifeToken();
            sub->tracked = true;
        }
        _subs.push_back(std::move(sub));
    }
    void Remove(const void* owner, const std::string& key) {
        for (auto& s : _subs)
            if (s->owner == owner && s->key == key) s->removed = true;
        Prune();
    }
    void Prune() {
        std::erase_if(_subs, [](const auto& s) { return s->removed || (s->tracked && s->life.expired()); });
    }

    std::vector<std::shared_ptr<Sub>> _subs;
};

}  // namespace engine
