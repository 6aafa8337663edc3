/*
 * Drives the popup stack through Open, Close, the back key and touches, and checks what is
 * visible, how the layers are ordered and which hooks ran. Each test first registers templates
 * whose probe component writes its hook calls into the fixture's log, then opens popups by type.
 * Take hands the log over and empties it, so an expectation covers only what happened since the
 * last Take. Tests step the engine by hand, which lets them look at a popup before, during and
 * after its open animation.
 */
#include <string>
#include <vector>

#include "UiTestKit.h"
#include "client/ui/BackBlocking.h"
#include "engine/ui/Image.h"
#include "tests/kit/LogCapture.h"

namespace {

using Log = std::vector<std::string>;

// Writes its hooks into a shared log as "Name.Hook".
class ProbePopup final : public Popup {
public:
    ProbePopup(Log& log, std::string name) : _log(log), _name(std::move(name)) {}

    // Each hook writes its line before it calls the base, so the log keeps the order in which
    // hooks were entered, even if the base calls another hook from inside.
    void OnPopupShow() override { Write("Show"), Popup::OnPopupShow(); }
    void OnPopupOpenAnimationStart() override { Write("AnimStart"), Popup::OnPopupOpenAnimationStart(); }
    void OnPopupOpenAnimationComplete() override { Write("AnimComplete"), Popup::OnPopupOpenAnimationComplete(); }
    void OnPopupClose() override { Write("Close"), Popup::OnPopupClose(); }

private:
    void Write(const char* hook) { _log.push_back(_name + "." + hook); }
    Log& _log;
    std::string _name;
};

// The defaults describe a popup that hides the one below it and animates when it opens. Tests name
// only the fields they change, and designated initializers must keep the order of declaration
// here.
struct Look {
    bool overlap = false;
    bool tweening = true;
    engine::Color tint{0, 0, 0, 200};
};

// A 400 x 300 panel in the middle of the screen.
engine::Template ProbeTemplate(Log& log, std::string name, Look look = {}) {
    // The template is returned, so the lambda outlives this call. It therefore copies the
    // parameters name and look, while log stays a reference to the caller's vector.
    return {name, [&log, name, look](engine::GameObject& root) {
                root.GetTransform().SetSizeDelta({400, 300});
                root.AddComponent<engine::Image>();
                auto& popup = root.AddComponent<ProbePopup>(log, name);
                popup.canOverlapPopup = look.overlap;
                popup.isTweening = look.tweening;
                popup.colorBackBlock = look.tint;
            }};
}

class PopupStack : public uitest::UiServices {
protected:
    void Register(PopupType type, Look look = {}) {
        // The type's name becomes the template's name and the prefix in the log, which gives lines
        // such as "PopupTest.Show".
        PopupList::Instance().Register(type, ProbeTemplate(log, std::string(PopupTypeName(type)), look));
    }
    engine::GameObject& Backdrop() { return *Popups().backBlockPanel.Get(); }
    // Names the active children in sibling order, where a later child lies above an earlier one.
    // Inactive children are left out, so a hidden backdrop or a covered popup does not appear.
    std::vector<std::string> ParentOrder() {
        std::vector<std::string> names;
        auto* parent = Popups().popupParent.Get();
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (parent->Child(i).ActiveSelf()) names.push_back(parent->Child(i).Name());
        return names;
    }
    // Empties the vector in place, so the references held by the probes stay valid.
    Log Take() { return std::exchange(log, {}); }

    Log log;
};

TEST_F(PopupStack, ANonOverlappingPopupHidesTheOneBelowUntilItCloses) {
    Register(PopupType::PopupTest);
    Register(PopupType::PopupSettings);
    Popup* lower = Popups().Open(PopupType::PopupTest);
    EXPECT_EQ(Take(), (Log{"PopupTest.Show", "PopupTest.AnimStart"}));
    // Long enough for the whole open animation: the scaling test below sees it finish within 0.34
    // s.
    engine.StepSeconds(0.4);
    EXPECT_EQ(Take(), (Log{"PopupTest.AnimComplete"}));

    Popups().Open(PopupType::PopupSettings);
    EXPECT_FALSE(lower->GetGameObject().ActiveSelf());
    EXPECT_EQ(Popups().GetCurrentPopupType(), PopupType::PopupSettings);
    engine.StepSeconds(0.4);
    // Drops the lines from opening PopupSettings, so that the next Take shows only what closing it
    // causes.
    Take();

    // Closing through the manager does not run the popup's own OnPopupClose: the log expected
    // below has no "PopupSettings.Close" line.
    Popups().Close();
    EXPECT_TRUE(lower->GetGameObject().ActiveSelf());
    // Uncovered: its animation starts before it hears it is on top again.
    EXPECT_EQ(Take(), (Log{"PopupTest.AnimStart", "PopupTest.Show"}));
    // The uncovered popup plays its open animation from the start again, so it needs the full time
    // before its scale is back at 1.
    engine.StepSeconds(0.4);
    EXPECT_EQ(Take(), (Log{"PopupTest.AnimComplete"}));
    EXPECT_EQ(lower->GetTransform().LocalScale(), (engine::Vec2{1, 1}));
}

TEST_F(PopupStack, AnOverlappingPopupLeavesTheOneBelowVisibleAndOnlyShowsItAgain) {
    Register(PopupType::PopupTest);
    Register(PopupType::PopupCommonMessage, {.overlap = true});
    Popup* lower = Popups().Open(PopupType::PopupTest);
    engine.StepSeconds(0.4);
    Popups().Open(PopupType::PopupCommonMessage);
    EXPECT_TRUE(lower->GetGameObject().ActiveSelf());
    engine.StepSeconds(0.4);
    Take();
    // The lower popup was never deactivated, so being on top again gives it a Show but no second
    // AnimStart.
    Popups().Close();
    EXPECT_EQ(Take(), (Log{"PopupTest.Show"}));
}

TEST_F(PopupStack, TheBackdropSitsRightUnderTheTopPopupWithItsTint) {
    Register(PopupType::PopupTest, {.tint = {10, 0, 0, 100}});
    Register(PopupType::PopupSettings, {.overlap = true, .tint = {20, 0, 0, 150}});
    Register(PopupType::PopupFriends, {.overlap = true, .tint = {30, 0, 0, 200}});
    EXPECT_FALSE(Backdrop().ActiveSelf());
    Popups().Open(PopupType::PopupTest);
    Popups().Open(PopupType::PopupSettings);
    Popups().Open(PopupType::PopupFriends);
    // The backdrop is a sibling of the popups and has to move each time the top changes. With
    // three open it is third of four, and after one Close it is second of three.
    EXPECT_EQ(ParentOrder(), (std::vector<std::string>{"PopupTest", "PopupSettings", "BackBlock", "PopupFriends"}));
    EXPECT_EQ(BackBlocking::Instance().image->GetColor(), (engine::Color{30, 0, 0, 200}));

    Popups().Close();
    EXPECT_EQ(ParentOrder(), (std::vector<std::string>{"PopupTest", "BackBlock", "PopupSettings"}));
    EXPECT_EQ(BackBlocking::Instance().image->GetColor(), (engine::Color{20, 0, 0, 150}));
    // Two more closes empty the stack. The backdrop must go with the last popup, or it would stay
    // over an empty screen.
    Popups().Close();
    Popups().Close();
    EXPECT_FALSE(Backdrop().ActiveSelf());
    EXPECT_EQ(Popups().GetCurrentPopupType(), PopupType::PopupNone);
    EXPECT_EQ(Popups().GetCurrentPopup(), nullptr);
}

TEST_F(PopupStack, TheBackKeyClosesOnePopupPerPressAndOnlyWhenTheTopAllowsIt) {
    Register(PopupType::PopupTest);
    Register(PopupType::PopupSettings);
    Popups().Open(PopupType::PopupTest);
    Popup* top = Popups().Open(PopupType::PopupSettings);
    engine.StepSeconds(0.4);
    // A top popup that refuses the back key also keeps the press from the one below: the count
    // stays at 2.
    top->canBackButtonClose = false;
    PressBack();
    EXPECT_EQ(Popups().OpenCount(), 2);
    top->canBackButtonClose = true;
    PressBack();
    EXPECT_EQ(Popups().OpenCount(), 1);
    EXPECT_EQ(Popups().GetCurrentPopupType(), PopupType::PopupTest);
    // This press comes one frame after PopupTest was uncovered, without waiting for its restarted
    // animation, and still closes it.
    PressBack();
    EXPECT_EQ(Popups().OpenCount(), 0);
    PressBack();  // nothing open: nothing happens
    EXPECT_EQ(Popups().OpenCount(), 0);
}

TEST_F(PopupStack, ATouchOnTheBackdropClosesTheTopPopupButATouchOnThePopupDoesNot) {
    Register(PopupType::PopupTest);
    bool closed = false;
    Popup* popup = Popups().Open(PopupType::PopupTest, [&] { closed = true; });
    engine.StepSeconds(0.4);
    // The 400 x 300 panel is centred on the 720 x 1280 screen, so it covers x 160 to 560 and y 490
    // to 790. The point (360, 640) is its middle, and (20, 20) lies well outside it.
    Tap({360, 640});  // on the panel
    EXPECT_EQ(Popups().OpenCount(), 1);
    popup->useBackBlockClose = false;
    Tap({20, 20});
    EXPECT_EQ(Popups().OpenCount(), 1);
    popup->useBackBlockClose = true;
    Tap({20, 20});
    EXPECT_EQ(Popups().OpenCount(), 0);
    EXPECT_TRUE(closed);
}

TEST_F(PopupStack, APooledPopupComesBackWithTheNewCloseActionOnly) {
    Register(PopupType::PopupTest);
    int first = 0, second = 0;
    Popup* a = Popups().Open(PopupType::PopupTest, [&] { ++first; });
    // Closing through the popup itself runs the close action and puts the instance back in the
    // pool.
    a->OnPopupClose();
    EXPECT_EQ(first, 1);
    Popup* b = Popups().Open(PopupType::PopupTest);
    EXPECT_EQ(a, b);  // the same instance, from the pool
    // Opened without an action this time. If the pooled instance still held the old one, first
    // would become 2.
    b->OnPopupClose();
    EXPECT_EQ(first, 1);
    Popup* c = Popups().Open(PopupType::PopupTest, [&] { ++second; });
    c->OnPopupClose();
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(PopupStack, WithoutTweeningBothAnimationHooksRunInsideOpen) {
    Register(PopupType::PopupTest, {.tweening = false});
    // No engine step follows, so start and completion must both have happened before Open
    // returned.
    Popups().Open(PopupType::PopupTest);
    EXPECT_EQ(Take(), (Log{"PopupTest.Show", "PopupTest.AnimStart", "PopupTest.AnimComplete"}));
}

TEST_F(PopupStack, ThePopupScalesInAfterADelayAndARepeatedPlayChangesNothing) {
    Register(PopupType::PopupTest);
    Popup* popup = Popups().Open(PopupType::PopupTest);
    EXPECT_EQ(popup->GetTransform().LocalScale().x, 0);
    engine.StepSeconds(0.1);
    // Still zero after 0.1 s, which shows the delay before the scaling begins.
    EXPECT_EQ(popup->GetTransform().LocalScale().x, 0);
    Take();
    // A call during a running animation is ignored: it writes no second AnimStart, and the
    // completion still comes within 0.34 s of opening (0.1 + 0.24).
    popup->PlayOpenAnimation();
    EXPECT_TRUE(Take().empty());
    engine.StepSeconds(0.24);
    EXPECT_EQ(Take(), (Log{"PopupTest.AnimComplete"}));
    EXPECT_FLOAT_EQ(popup->GetTransform().LocalScale().x, 1);
}

TEST_F(PopupStack, APopupClosedDuringItsOpenAnimationNeverCompletesIt) {
    Register(PopupType::PopupTest);
    Popup* popup = Popups().Open(PopupType::PopupTest);
    // Stops partway: the animation has started but has not completed at 0.16 s.
    engine.StepSeconds(0.16);
    popup->OnPopupClose();
    Take();
    // Runs well past the time at which the animation would have ended, to catch a completion that
    // survived the close.
    engine.StepSeconds(1);
    EXPECT_TRUE(Take().empty());
    EXPECT_FALSE(popup->isPlayingOpenAnimation);
    // Closing sets the scale back to full size, so an interrupted animation leaves no half-scaled
    // object in the pool.
    EXPECT_EQ(popup->GetTransform().LocalScale(), (engine::Vec2{1, 1}));
    // Opened again, it animates afresh.
    Popups().Open(PopupType::PopupTest);
    engine.StepSeconds(0.4);
    EXPECT_EQ(Take(), (Log{"PopupTest.Show", "PopupTest.AnimStart", "PopupTest.AnimComplete"}));
}

TEST_F(PopupStack, ATypeWithoutATemplateLogsAndOpensNothing) {
    testkit::LogCapture capture;
    Register(PopupType::PopupTest);
    Popups().Open(PopupType::PopupTest);
    // A failed Open returns null and leaves the stack as it was, with PopupTest still counted and
    // current.
    EXPECT_EQ(Popups().Open(PopupType::PopupRating), nullptr);
    EXPECT_NE(capture.Text().find("popup PopupRating (28): no template is registered"), std::string::npos);
    EXPECT_EQ(Popups().OpenCount(), 1);
    EXPECT_EQ(Popups().GetCurrentPopupType(), PopupType::PopupTest);
    Popups().Close();
    // The same failure with nothing open must not leave the backdrop active, since no popup would
    // be there to close with it.
    EXPECT_EQ(Popups().Open(PopupType::PopupRating), nullptr);
    EXPECT_FALSE(Popups().backBlockPanel.Get()->ActiveSelf());
}

TEST_F(PopupStack, CloseAllEmptiesTheStackWithoutCloseActionsOrOverrides) {
    Register(PopupType::PopupTest);
    Register(PopupType::PopupSettings);
    int actions = 0;
    Popups().Open(PopupType::PopupTest, [&] { ++actions; });
    Popups().Open(PopupType::PopupSettings, [&] { ++actions; });
    Take();
    Popups().CloseAllPopup();
    EXPECT_EQ(Popups().OpenCount(), 0);
    EXPECT_EQ(actions, 0);
    // Only Close lines are forbidden here. Other hooks may appear in the log without failing the
    // test.
    for (const auto& line : Take()) EXPECT_EQ(line.find(".Close"), std::string::npos) << line;
    EXPECT_FALSE(Popups().backBlockPanel.Get()->ActiveSelf());
    engine.StepSeconds(1);
    EXPECT_TRUE(Take().empty());  // no animation of a closed popup completes later
}

}  // namespace
