/*
 * Keeps delayed and repeating calls for components and fires the due ones in RunPhase. A running
 * call may add or cancel entries, so Drop only marks an entry dead and RunPhase erases the dead
 * after its loop. Add and Drop keep _invokeCount equal to the owner's live entries, which lets
 * Cancel and IsInvoking return early.
 */
#include "engine/InvokeScheduler.h"

#include <algorithm>
#include <exception>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine {

void InvokeScheduler::Add(Component& owner, std::function<void()> fn, float delay, float period, bool repeating,
                          std::string key) {
    const Clock& clock = _engine.GetClock();
    // Starting lastFrame at the current frame puts the first call in a later frame, even with a
    // zero or negative delay.
    auto entry = std::make_unique<Entry>(
        Entry{&owner, std::move(fn), std::move(key), clock.timeUs + std::max<std::int64_t>(0, ToMicros(delay)),
              std::max<std::int64_t>(0, ToMicros(period)), repeating, clock.frameCount});
    ++owner._invokeCount;
    _entries.push_back(std::move(entry));
}

void InvokeScheduler::Drop(Entry& entry) {
    if (entry.dead) return;
    entry.dead = true;
    --entry.owner->_invokeCount;
}

void InvokeScheduler::Cancel(Component& owner, std::string_view key, bool all) {
    if (owner._invokeCount == 0) return;
    for (auto& e : _entries)
        if (!e->dead && e->owner == &owner && (all || e->key == key)) Drop(*e);
}

bool InvokeScheduler::IsInvoking(const Component& owner, std::string_view key, bool all) const {
    if (owner._invokeCount == 0) return false;
    return std::any_of(_entries.begin(), _entries.end(),
                       [&](const auto& e) { return !e->dead && e->owner == &owner && (all || e->key == key); });
}

void InvokeScheduler::RunPhase() {
    const Clock& clock = _engine.GetClock();
    // Entries added by a call land past count and wait for a later phase.
    std::size_t count = _entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *_entries[i];
        if (e.dead || e.lastFrame >= clock.frameCount || clock.timeUs < e.dueUs) continue;
        e.lastFrame = clock.frameCount;
        // Settled before the call, so fn can cancel its own repeat. With a period of 500000 us, a
        // call due at 1000000 but run at 1200000 is next due at 1500000.
        if (e.repeating)
            e.dueUs += e.periodUs;  // from the due time, so the period never drifts
        else
            Drop(e);
        auto fn = e.fn;  // the call may cancel its own entry
        try {
            fn();
        } catch (...) {
            e.owner->ReportFailure("an invoked call", std::current_exception());
        }
    }
    std::erase_if(_entries, [](const auto& e) { return e->dead; });
}

std::size_t InvokeScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(_entries.begin(), _entries.end(), [](const auto& e) { return !e->dead; }));
}

}  // namespace engine
