#pragma once
// Test helpers: a component that writes its lifecycle into a shared log.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"

namespace engine::test {

using Log = std::vector<std::string>;

class Probe : public Component {
public:
    Probe(Log& log, std::string name, bool logUpdates = false)
        : _log(log), _name(std::move(name)), _logUpdates(logUpdates) {}

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override {
        if (_logUpdates) Write("Update");
        ++updates;
    }
    void LateUpdate() override {
        if (_logUpdates) Write("LateUpdate");
    }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

    int updates = 0;

private:
    void Write(const char* what) { _log.push_back(_name + "." + what); }
    Log& _log;
    std::string _name;
    bool _logUpdates;
};

// A component whose behaviour a test supplies, for routines and scheduled calls.
class Host : public Component {};

}  // namespace engine::test
