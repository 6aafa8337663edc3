/*
 * Checks toggles that share a group and toggles that stand alone. Taps go through the event system
 * to the boxes, and each toggle logs its index with + or - when it changes, so tests can compare
 * the order of notifications as well as the final states.
 */
#include "UiFixture.h"

#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine::test {
namespace {

// Three toggles in a row, each with a check mark, all in one group.
class Toggles : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    ToggleGroup& group = canvas.AddComponent<ToggleGroup>();
    std::vector<Toggle*> toggles;
    std::vector<Image*> checks;
    std::vector<std::string> log;

    Toggles() {
        for (int i = 0; i < 3; ++i) {
            auto& box = AddImage(canvas, "Toggle" + std::to_string(i), {100.0f + 200 * i, 100, 100, 100});
            auto& toggle = box.GetGameObject().AddComponent<Toggle>();
            auto& check = AddImage(box.GetGameObject(), "Check", {10, 10, 80, 80});
            // The mark covers most of the box, so it is taken out of hit testing and taps land on
            // the box itself.
            check.raycastTarget = false;
            toggle.graphic = &check;
            toggle.SetGroup(&group);
            // The index is captured by value because the loop variable is gone by the time a
            // handler runs.
            toggle.onValueChanged.Subscribe(this, "log", [this, i](Object&, const ToggleChanged& e) {
                log.push_back(std::to_string(i) + (e.isOn ? "+" : "-"));
            });
            toggles.push_back(&toggle);
            checks.push_back(&check);
        }
        Frame();
    }
    // The boxes are 100 wide and 200 apart, so this is the centre of box i.
    void Click(int i) { Tap({150.0f + 200 * i, 150}); }
    std::vector<bool> States() const {
        std::vector<bool> s;
        for (auto* t : toggles) s.push_back(t->IsOn());
        return s;
    }
};

TEST_F(Toggles, OnlyOneInAGroupIsOn) {
    for (auto* check : checks) EXPECT_FALSE(check->IsEnabled()) << "wired after the toggle woke";
    Click(0);
    Click(2);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, true}));
    // The toggle that loses its place reports off before the new one reports on.
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(checks[0]->IsEnabled());
    EXPECT_TRUE(checks[2]->IsEnabled());
    // Setting a toggle from code obeys the group just as a tap does.
    toggles[1]->SetIsOn(true);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    ASSERT_EQ(group.ActiveToggles().size(), 1u);
    EXPECT_EQ(group.ActiveToggles()[0], toggles[1]);
}

TEST_F(Toggles, TheOneOnStaysOnUnlessSwitchingOffIsAllowed) {
    Click(1);
    // A second tap on the toggle that is on changes nothing and logs nothing, hence the single
    // "1+" before switching off is allowed.
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    group.allowSwitchOff = true;
    Click(1);
    EXPECT_EQ(States(), (std::vector<bool>{false, false, false}));
    EXPECT_FALSE(group.AnyTogglesOn());
    EXPECT_EQ(log, (std::vector<std::string>{"1+", "1-"}));
}

TEST_F(Toggles, WithoutAGroupEachSwitchesOnItsOwn) {
    // Leaving the group lifts the one-at-a-time rule, so 1 can go on while 0 is on, and 0 can be
    // tapped off.
    for (auto* t : toggles) t->SetGroup(nullptr);
    Click(0);
    Click(1);
    Click(0);
    EXPECT_EQ(States(), (std::vector<bool>{false, true, false}));
    // The log keeps its three entries, so this change raised no notification.
    toggles[2]->SetIsOnWithoutNotify(true);
    EXPECT_EQ(log, (std::vector<std::string>{"0+", "1+", "0-"}));
}

}  // namespace
}  // namespace engine::test
