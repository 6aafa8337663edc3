/*
 * Feeds hand-built SDL events through SdlEventMapper and checks the pointer, key and window events
 * that come out. The builders zero an SDL_Event and fill in the fields the mapper is tested on,
 * and MapAll maps a list in order into one WindowEvents, so the expected count also shows which
 * events were dropped. The mapper remembers the pressed button and the finger numbers from one
 * event to the next, so each test makes its own.
 */
#include "platform/sdl/SdlEventMapper.h"

#include <SDL_touch.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using engine::PointerPhase;

// A window of 270x480 units drawn at 540x960 pixels, as on a 2x screen.
const engine::Vec2 kWindow{270, 480};
// Twice the window in both directions, so a position left in window units would come out at half
// the expected value.
const engine::Vec2 kOutput{540, 960};

SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL gives finger positions as fractions of the window, so x 0.5 becomes 270 of the 540 output
// pixels, while mouse events carry window units.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

SDL_Event Key(Uint32 type, SDL_Keycode key, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat;
    return e;
}

SDL_Event Wheel(float x, float y, int mouseX, int mouseY, Uint32 direction = SDL_MOUSEWHEEL_NORMAL) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.preciseX = x;
    e.wheel.preciseY = y;
    e.wheel.mouseX = mouseX;
    e.wheel.mouseY = mouseY;
    e.wheel.direction = direction;
    return e;
}

SDL_Event Window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

WindowEvents MapAll(SdlEventMapper& mapper, std::initializer_list<SDL_Event> events) {
    WindowEvents out;
    for (const auto& e : events) mapper.Map(e, kWindow, kOutput, out);
    return out;
}

TEST(SdlEventMapper, TheMouseIsPointerZeroInOutputPixelsAndMovesOnlyWhilePressed) {
    SdlEventMapper mapper;
    // Six events go in and three come out. The motion before the press, the right button and the
    // motion after the release are dropped, and the press at (10, 20) becomes (20, 40).
    auto out = MapAll(mapper, {MouseMotion(5, 5), MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), MouseMotion(11, 22),
                               MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                               MouseButton(SDL_MOUSEBUTTONUP, 12, 24), MouseMotion(13, 26)});
    ASSERT_EQ(out.pointers.size(), 3u);
    EXPECT_EQ(out.pointers[0].phase, PointerPhase::Down);
    EXPECT_EQ(out.pointers[0].position, (engine::Vec2{20, 40}));
    EXPECT_EQ(out.pointers[1].phase, PointerPhase::Move);
    EXPECT_EQ(out.pointers[1].position, (engine::Vec2{22, 44}));
    EXPECT_EQ(out.pointers[2].phase, PointerPhase::Up);
    for (const auto& p : out.pointers) EXPECT_EQ(p.pointer, 0);
}

TEST(SdlEventMapper, TheWheelScrollsWhatIsUnderTheMouseAndATurnTowardsThePlayerShowsWhatLiesBelow) {
    SdlEventMapper mapper;
    const float step = SdlEventMapper::wheelStep;
    // A normal turn of -1 gives +step. A flipped event has its sign reversed, so -2 gives -2 *
    // step instead of +2 * step. Sideways, +1 gives -step.
    auto out =
        MapAll(mapper, {Wheel(0, -1, 100, 200), Wheel(0, -2, 100, 200, SDL_MOUSEWHEEL_FLIPPED), Wheel(1, 0, 3, 4)});
    ASSERT_EQ(out.pointers.size(), 3u);
    EXPECT_EQ(out.pointers[0].phase, PointerPhase::Scroll);
    EXPECT_EQ(out.pointers[0].position, (engine::Vec2{200, 400}));
    EXPECT_EQ(out.pointers[0].scrollDelta, (engine::Vec2{0, step}));
    EXPECT_EQ(out.pointers[1].scrollDelta, (engine::Vec2{0, -2 * step}));
    EXPECT_EQ(out.pointers[2].scrollDelta, (engine::Vec2{-step, 0}));
}

TEST(SdlEventMapper, FingersTakeTheLowestFreeNumberFromOneAndAreNotCountedTwice) {
    SdlEventMapper mapper;
    // Seven events give five pointers. The mouse press marked SDL_TOUCH_MOUSEID is SDL's copy of a
    // touch, and finger 777 never went down, so both are dropped. Finger 900 gets 1 and 901 gets
    // 2; once 900 lifts, 902 takes 1.
    auto out = MapAll(mapper, {Finger(SDL_FINGERDOWN, 900, 0.5f, 0.25f),
                               MouseButton(SDL_MOUSEBUTTONDOWN, 135, 120, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID),
                               Finger(SDL_FINGERDOWN, 901, 0.1f, 0.1f), Finger(SDL_FINGERMOTION, 900, 0.5f, 0.5f),
                               Finger(SDL_FINGERUP, 900, 0.5f, 0.5f), Finger(SDL_FINGERDOWN, 902, 1.f, 1.f),
                               Finger(SDL_FINGERMOTION, 777, 0.f, 0.f)});
    ASSERT_EQ(out.pointers.size(), 5u);
    EXPECT_EQ(out.pointers[0].pointer, 1);
    EXPECT_EQ(out.pointers[0].position, (engine::Vec2{270, 240}));
    EXPECT_EQ(out.pointers[1].pointer, 2);
    EXPECT_EQ(out.pointers[2].phase, PointerPhase::Move);
    EXPECT_EQ(out.pointers[2].position, (engine::Vec2{270, 480}));
    EXPECT_EQ(out.pointers[3].phase, PointerPhase::Up);
    EXPECT_EQ(out.pointers[3].pointer, 1);
    EXPECT_EQ(out.pointers[4].pointer, 1) << "a lifted finger's number is free again";
    // The fraction 1 maps to the output size itself, one past the last pixel, and is not clamped.
    EXPECT_EQ(out.pointers[4].position, kOutput);
}

TEST(SdlEventMapper, EscapeAndTheBackButtonAreBackAndRepeatsAreDropped) {
    SdlEventMapper mapper;
    // Five events give four keys, since just the repeated press is dropped. A key without a
    // meaning of its own is still reported, as Other.
    auto out = MapAll(mapper, {Key(SDL_KEYDOWN, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_ESCAPE, 1),
                               Key(SDL_KEYUP, SDLK_ESCAPE), Key(SDL_KEYDOWN, SDLK_AC_BACK), Key(SDL_KEYDOWN, SDLK_a)});
    ASSERT_EQ(out.keys.size(), 4u);
    EXPECT_EQ(out.keys[0].key, engine::KeyCode::Back);
    EXPECT_TRUE(out.keys[0].down);
    EXPECT_FALSE(out.keys[1].down);
    EXPECT_EQ(out.keys[2].key, engine::KeyCode::Back);
    EXPECT_EQ(out.keys[3].key, engine::KeyCode::Other);
}

TEST(SdlEventMapper, ClosingAndResizingTheWindowAreReported) {
    SdlEventMapper mapper;
    auto resized = MapAll(mapper, {Window(SDL_WINDOWEVENT_SIZE_CHANGED)});
    EXPECT_FALSE(resized.quit);
    // The event built here carries no size, so the reported one has to come from the output size
    // passed to Map.
    EXPECT_EQ(resized.resized, kOutput);
    EXPECT_TRUE(MapAll(mapper, {Window(SDL_WINDOWEVENT_CLOSE)}).quit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_TRUE(MapAll(mapper, {quit}).quit);
}

}  // namespace
}  // namespace platform
