#pragma once
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/Routine.h"

namespace engine {

class Component;
class Engine;

// Owns the frames of running routines and resumes them by the timing rule of Routine.h.
class RoutineScheduler {
public:
    explicit RoutineScheduler(Engine& engine) : _engine(engine) {}
    ~RoutineScheduler();

    // Takes the frame, runs it to its first wait. Owner may be null (the engine's own work).
    RoutineId Start(Routine::Handle handle, Component* owner, std::uint64_t parent = 0);
    void Stop(RoutineId id);
    void StopAll(Component& owner);
    bool IsRunning(RoutineId id) const { return _byId.count(id.value) != 0; }
    std::size_t Count() const { return _byId.size(); }

    // The routine phase (NextFrame, time and predicate waits) and the end-of-frame phase.
    void RunPhase(bool endOfFrame);

    // Called from inside an awaiting routine; false means go on without waiting.
    bool Suspend(Routine::Handle self, RoutineWait&& wait, Routine::Handle nested);

private:
    struct Slot {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::uint64_t id = 0;
        std::uint64_t nestedChild = 0;  // a WaitRoutine{F()} child, stopped with this one
        std::vector<std::uint64_t> waiters;
        Slot* previousOfOwner = nullptr;  // the owner's routines in start order
        Slot* nextOfOwner = nullptr;
        bool running = false;
        bool stopRequested = false;
        bool dead = false;
    };

    // Lets StopAll visit one owner's routines without scanning everyone's.
    struct OwnerRoutines {
        Slot* first = nullptr;
        Slot* last = nullptr;
    };

    bool Ready(const Slot& slot, bool endOfFrame) const;
    void Resume(Slot& slot);
    void Finish(Slot& slot);
    void Kill(Slot& slot);
    void Compact();
    void Link(Slot& slot);
    void Unlink(Slot& slot);

    Engine& _engine;
    std::vector<std::unique_ptr<Slot>> _slots;
    std::unordered_map<std::uint64_t, Slot*> _byId;
    std::unordered_map<const Component*, OwnerRoutines> _byOwner;
    std::uint64_t _nextId = 1;
    int _depth = 0;  // resumes in progress; compaction waits for 0
};

}  // namespace engine
