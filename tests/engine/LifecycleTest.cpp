/*
 * Pins down the order in which components are woken, enabled, started, updated and destroyed.
 * Probes write their callbacks to a shared log, and the tests compare it with the expected
 * sequence after stepping frames by hand. Small components defined here cause the harder cases:
 * creating and destroying objects in the middle of an update, reading fields in Awake, and
 * throwing.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "Probe.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"
#include "tests/kit/LogCapture.h"

namespace engine::test {
namespace {

class Lifecycle : public testing::Test {
protected:
    Log log;  // outlives the engine, whose teardown still writes to it
    Engine engine;
    // Adding the probe to an active object wakes and enables it at once, so both entries are in
    // the log before this returns.
    GameObject& Make(const std::string& name, bool logUpdates = false) {
        auto& o = engine.ActiveScene().CreateObject(name);
        o.AddComponent<Probe>(log, name, logUpdates);
        return o;
    }
};

TEST_F(Lifecycle, RunsEachStepInOrderOverTheObjectsLife) {
    auto& a = Make("A", true);
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable"}));
    engine.Tick(0.02f);
    // Switching off and on between frames logs OnDisable and OnEnable at once, but Start is not
    // repeated on the next tick.
    a.SetActive(false);
    a.SetActive(true);
    Destroy(a);
    EXPECT_EQ(log.back(), "A.OnEnable");  // destruction waits for the end of the frame
    engine.Tick(0.02f);
    EXPECT_EQ(log, (Log{"A.Awake", "A.OnEnable", "A.Start", "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnEnable",
                        "A.Update", "A.LateUpdate", "A.OnDisable", "A.OnDestroy"}));
}

// Makes a probed object from its Update on one chosen frame, and destroys another.
class Spawner : public Component {
public:
    Spawner(Log& log, int frame, Handle<GameObject> victim) : _log(log), _frame(frame), _victim(victim) {}
    void Update() override {
        // Acts on a single frame, so that one spawn can be followed through the frames around it.
        if (Time::FrameCount() != _frame) return;
        _log.push_back("Spawner.Update");
        GetGameObject().AddChild("B").AddComponent<Probe>(_log, "B", true);
        // An empty handle, or one whose object is gone, gives null and nothing is destroyed.
        if (auto* v = _victim.Get()) Destroy(*v);
    }

private:
    Log& _log;
    int _frame;
    // A handle rather than a pointer, because the victim may be destroyed before this component.
    Handle<GameObject> _victim;
};

TEST_F(Lifecycle, ObjectMadeDuringUpdateWakesAtOnceAndStartsNextFrame) {
    auto& spawner = engine.ActiveScene().CreateObject("S");
    spawner.AddComponent<Spawner>(log, 2, Handle<GameObject>());
    engine.StepFrames(3);
    // B is made on frame 2 and gets Awake and OnEnable inside the spawner's Update; its Start,
    // Update and LateUpdate follow on frame 3.
    EXPECT_EQ(log, (Log{"Spawner.Update", "B.Awake", "B.OnEnable", "B.Start", "B.Update", "B.LateUpdate"}));
}

TEST_F(Lifecycle, ObjectDestroyedDuringUpdateLivesToTheEndOfThatFrame) {
    auto& victim = Make("V", true);
    // Frame 1 gets the victim's Start out of the way, so that it doesn't show up in the log
    // compared below.
    engine.Tick(0.02f);
    log.clear();
    auto& spawner = engine.ActiveScene().CreateObject("S");
    spawner.AddComponent<Spawner>(log, 3, Handle<GameObject>(victim));
    Handle<GameObject> handle(victim);
    Handle<Probe> probe(victim.GetComponent<Probe>());
    engine.Tick(0.02f);  // frame 2: the spawner starts
    log.clear();
    engine.Tick(0.02f);  // frame 3: it destroys the victim
    // V updates first because it was created first. Though marked for destruction it still gets
    // its LateUpdate, while the new B has none, as it has not started yet.
    EXPECT_EQ(log, (Log{"V.Update", "Spawner.Update", "B.Awake", "B.OnEnable", "V.LateUpdate", "V.OnDisable",
                        "V.OnDestroy"}));
    // Handles to the object and to its component both turn empty once the destruction is carried
    // out.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(probe);
    EXPECT_EQ(engine.Find("V"), nullptr);
}

TEST_F(Lifecycle, DestroyDisablesParentFirstAndDestroysChildrenFirst) {
    auto& parent = Make("P");
    parent.AddChild("C").AddComponent<Probe>(log, "C");
    engine.Tick(0.02f);
    log.clear();
    Destroy(parent);
    engine.Tick(0.02f);
    // Disabling goes down the tree and destroying goes up, so a parent still exists while its
    // child's OnDestroy runs.
    EXPECT_EQ(log, (Log{"P.OnDisable", "C.OnDisable", "C.OnDestroy", "P.OnDestroy"}));
}

TEST_F(Lifecycle, DestroyingAComponentKeepsItsObject) {
    auto& a = Make("A");
    Handle<Probe> probe(a.GetComponent<Probe>());
    Destroy(*a.GetComponent<Probe>());
    EXPECT_EQ(a.GetComponent<Probe>(), nullptr);  // already hidden from lookups
    // The component is still alive until the frame ends, so the handle holds although the lookup
    // above finds nothing.
    EXPECT_TRUE(probe);
    engine.Tick(0.02f);
    EXPECT_FALSE(probe);
    EXPECT_EQ(a.ComponentCount(), 0u);
    EXPECT_EQ(log.back(), "A.OnDestroy");
}

TEST_F(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    auto& o = engine.ActiveScene().CreateObject("I");
    o.SetActive(false);
    // Awake is held back because the object is already inactive when the component is added.
    o.AddComponent<Probe>(log, "I");
    engine.Tick(0.02f);
    EXPECT_TRUE(log.empty());
    o.SetActive(true);
    EXPECT_EQ(log, (Log{"I.Awake", "I.OnEnable"}));
    engine.Tick(0.02f);
    EXPECT_EQ(log.back(), "I.Start");
}

TEST_F(Lifecycle, DisabledComponentWakesButNeitherEnablesNorStarts) {
    auto& o = engine.ActiveScene().CreateObject("D");
    o.SetActive(false);
    auto& probe = o.AddComponent<Probe>(log, "D");
    probe.SetEnabled(false);
    o.SetActive(true);
    engine.Tick(0.02f);
    // Awake depends on the object being active, not on the component's own enabled flag; OnEnable
    // and Start wait for both.
    EXPECT_EQ(log, (Log{"D.Awake"}));
    probe.SetEnabled(true);
    engine.Tick(0.02f);
    EXPECT_EQ(log, (Log{"D.Awake", "D.OnEnable", "D.Start"}));
}

// Reads in Awake a field the template sets after AddComponent.
class Wired : public Component {
public:
    Wired(Log& log) : _log(log) {}
    void Awake() override { _log.push_back("Awake " + GetGameObject().Name() + " sees " + std::to_string(value)); }
    // Stays 0 unless set, so an Awake that came too early would log "sees 0".
    int value = 0;

private:
    Log& _log;
};

TEST_F(Lifecycle, TemplateComponentsWakeAfterTheWholeBuild) {
    Template popup{"Popup", [this](GameObject& root) {
                       // The value is assigned after AddComponent returns, so the wake-up has to
                       // wait until the whole function has run. On an object created directly in
                       // the scene, Awake would already have happened by then.
                       root.AddComponent<Wired>(log).value = 1;
                       root.AddChild("Button").AddComponent<Wired>(log).value = 2;
                       log.push_back("built");
                   }};
    auto& parent = engine.ActiveScene().CreateObject("Canvas");
    GameObject& made = Instantiate(popup, &parent);
    EXPECT_EQ(log, (Log{"built", "Awake Popup sees 1", "Awake Button sees 2"}));
    EXPECT_EQ(made.Parent(), &parent);
    EXPECT_EQ(engine.Find("Canvas/Popup/Button"), &made.Child(0));
}

class Thrower : public Component {
public:
    void Update() override {
        // Counted before the throw, so a call that fails is counted too.
        ++calls;
        throw std::runtime_error("boom");
    }
    int calls = 0;
};

TEST_F(Lifecycle, ExceptionIsLoggedAndOnlyThatComponentStops) {
    testkit::LogCapture capture;
    // A and B are created on either side of the failing object, to show that components before and
    // after it keep updating.
    auto& a = Make("A");
    auto& bad = engine.ActiveScene().CreateObject("Bad");
    auto& thrower = bad.AddComponent<Thrower>();
    auto& b = Make("B");
    engine.StepFrames(5);
    EXPECT_EQ(thrower.calls, 1);
    // The engine disables the component after the exception, which is why calls stays at 1 over
    // five frames.
    EXPECT_FALSE(thrower.IsEnabled());
    EXPECT_EQ(a.GetComponent<Probe>()->updates, 5);
    EXPECT_EQ(b.GetComponent<Probe>()->updates, 5);
    std::string text = capture.Text();
    EXPECT_NE(text.find("Thrower"), std::string::npos) << text;
    EXPECT_NE(text.find("'Bad'"), std::string::npos) << text;
    EXPECT_NE(text.find("boom"), std::string::npos) << text;
}

TEST_F(Lifecycle, GetComponentLooksUpAndDownTheTree) {
    auto& root = Make("Root");
    auto& mid = root.AddChild("Mid");
    auto& leaf = mid.AddChild("Leaf");
    auto& deep = leaf.AddComponent<Probe>(log, "Leaf");
    // The search starts at the object itself, so leaf finds its own probe; mid has none and goes
    // up to root.
    EXPECT_EQ(leaf.GetComponentInParent<Probe>(), &deep);
    EXPECT_EQ(mid.GetComponentInParent<Probe>(), root.GetComponent<Probe>());
    EXPECT_EQ(mid.GetComponentInChildren<Probe>(), &deep);
    leaf.SetActive(false);
    EXPECT_EQ(mid.GetComponentInChildren<Probe>(), nullptr);
    // Passing true includes inactive objects, which the plain call above leaves out.
    EXPECT_EQ(mid.GetComponentInChildren<Probe>(true), &deep);
    // Two, because root's own probe is counted together with the one on the inactive leaf.
    EXPECT_EQ(root.GetComponentsInChildren<Probe>(true).size(), 2u);
}

}  // namespace
}  // namespace engine::test
