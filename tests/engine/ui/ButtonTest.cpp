/*
 * Sends pointer events to a Button and checks its clicks, selection state, tint and press scale. A
 * click needs a down and an up of the same pointer on the button, without a drag in between. The
 * fixture counts clicks through an onClick subscription and runs one frame before each test body.
 */
#include "UiFixture.h"

#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"

namespace engine::test {
namespace {

// A 200 x 100 button at (100, 100) with a label over it that takes the touches first.
class Buttons : public UiTest {
protected:
    GameObject& canvas = MakeCanvas("Canvas");
    Image& background = AddImage(canvas, "Button", {100, 100, 200, 100});
    Button& button = background.GetGameObject().AddComponent<Button>();
    Text& label = Place(background.GetGameObject(), "Label", {0, 0, 200, 100}).AddComponent<Text>();
    int clicks = 0;

    Buttons() {
        button.onClick.Subscribe(this, "count", [this](Object&, const ButtonClick&) { ++clicks; });
        // In order: normal, highlighted, pressed and disabled, as the tint checks below read them.
        button.colors = {{255, 255, 255, 255}, {230, 230, 230, 255}, {150, 150, 150, 255}, {90, 90, 90, 128}};
        Frame();
    }
    // The button's centre: 100 + 200 / 2 by 100 + 100 / 2.
    static constexpr Vec2 inside{200, 150};
    static constexpr Vec2 outside{500, 500};
};

TEST_F(Buttons, ClickFiresOnceForADownAndUpInside) {
    Down(inside);
    EXPECT_EQ(clicks, 0);
    Up(inside + Vec2{5, 5});  // a little jitter is still a tap
    EXPECT_EQ(clicks, 1);
    Frame();
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, NoClickWhenThePointerDragsOrLeaves) {
    Swipe(inside, inside + Vec2{30, 0}, 3);  // past the threshold, back inside at the end
    EXPECT_EQ(clicks, 0);
    Down(inside);
    Up(outside);
    EXPECT_EQ(clicks, 0);
    Down(outside);
    Up(inside);
    EXPECT_EQ(clicks, 0);
}

TEST_F(Buttons, NoClickWhileNotInteractable) {
    button.SetInteractable(false);
    Tap(inside);
    EXPECT_EQ(button.State(), SelectionState::Disabled);
    EXPECT_EQ(background.StateTint(), (Color{90, 90, 90, 128}));
    button.SetInteractable(true);
    // The button itself is interactable again; a group on its parent canvas is enough to block the
    // tap and, after a frame, to show the disabled tint.
    canvas.AddComponent<CanvasGroup>().interactable = false;
    Tap(inside);
    EXPECT_EQ(clicks, 0);
    Frame();
    EXPECT_EQ(background.StateTint(), (Color{90, 90, 90, 128}));
}

TEST_F(Buttons, TintFollowsThePointer) {
    Move(inside);  // the mouse hovers
    EXPECT_EQ(background.StateTint(), (Color{230, 230, 230, 255}));
    Down(inside);
    EXPECT_EQ(button.State(), SelectionState::Pressed);
    EXPECT_EQ(background.StateTint(), (Color{150, 150, 150, 255}));
    // Sliding off while still held drops the pressed state at once, before the release.
    Move(outside);
    EXPECT_EQ(button.State(), SelectionState::Normal);
    Up(outside);
    EXPECT_EQ(background.StateTint(), (Color{255, 255, 255, 255}));
    // A finger leaves nothing highlighted once lifted.
    Down(inside, 1);
    Up(inside, 1);
    EXPECT_EQ(button.State(), SelectionState::Normal);
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, PressScaleShrinksWhileHeld) {
    button.pressScale = 0.9f;
    // Starting from 2 shows that pressScale multiplies the object's own scale (2 * 0.9 = 1.8) and
    // that the release restores 2, not 1.
    button.GetTransform().SetLocalScale(2);
    Down(inside);
    EXPECT_EQ(button.GetTransform().LocalScale(), (Vec2{1.8f, 1.8f}));
    Up(inside);
    EXPECT_EQ(button.GetTransform().LocalScale(), (Vec2{2, 2}));
    EXPECT_EQ(clicks, 1);
}

TEST_F(Buttons, AnotherFingerIsIgnoredWhileOneHolds) {
    auto& other = AddImage(canvas, "Other", {100, 400, 200, 100}).GetGameObject().AddComponent<Button>();
    int otherClicks = 0;
    other.onClick.Subscribe(this, "other", [&](Object&, const ButtonClick&) { ++otherClicks; });
    // Finger 1 stays down for the whole tap of finger 2; the other button can be clicked once it
    // has lifted.
    Down(inside, 1);
    Down({200, 450}, 2);
    Up({200, 450}, 2);
    EXPECT_EQ(otherClicks, 0);
    Up(inside, 1);
    EXPECT_EQ(clicks, 1);
    Tap({200, 450});
    EXPECT_EQ(otherClicks, 1);
}

TEST_F(Buttons, ADestroyedButtonTakesNoClick) {
    Down(inside);
    Destroy(background.GetGameObject());
    Frame();  // gone at the end of this frame
    // background, button and label refer to destroyed objects by now, so only the counter may be
    // read.
    Up(inside);
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace engine::test
