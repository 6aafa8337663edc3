/*
 * Translates one SDL event at a time into entries appended to WindowEvents, with positions in
 * output pixels. Two pieces of state last between calls: whether the left button is held, and
 * which pointer number each touching finger has. They let Map drop moves and releases that had no
 * press before them.
 */
#include "platform/sdl/SdlEventMapper.h"

#include <SDL_touch.h>

#include <algorithm>

namespace platform {

// A known finger keeps its number. An unknown one gets -1 unless claim is set, which Map does only
// for a press; it then takes the lowest number not in use, so with 1 and 3 taken the next finger
// is 2.
int SdlEventMapper::FingerPointer(SDL_FingerID finger, bool claim) {
    if (auto it = _fingers.find(finger); it != _fingers.end()) return it->second;
    if (!claim) return -1;
    int pointer = 1;
    while (std::any_of(_fingers.begin(), _fingers.end(), [&](const auto& f) { return f.second == pointer; })) ++pointer;
    _fingers[finger] = pointer;
    return pointer;
}

void SdlEventMapper::Map(const SDL_Event& event, engine::Vec2 windowSize, engine::Vec2 outputSize, WindowEvents& out) {
    // Mouse positions come in window units: a window 800 wide with 1600 output pixels doubles x. A
    // zero window size falls back to a factor of 1 and avoids the division.
    auto scaleX = windowSize.x > 0 ? outputSize.x / windowSize.x : 1.f;
    auto scaleY = windowSize.y > 0 ? outputSize.y / windowSize.y : 1.f;
    auto mouseAt = [&](int x, int y) { return engine::Vec2{x * scaleX, y * scaleY}; };
    // SDL gives finger positions as a fraction of the window, so 0.5 on an output 720 wide is 360.
    auto fingerAt = [&](float x, float y) { return engine::Vec2{x * outputSize.x, y * outputSize.y}; };
    switch (event.type) {
        case SDL_QUIT: out.quit = true; break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_CLOSE) out.quit = true;
            // The size reported is the caller's outputSize, so it must already be measured after
            // the resize.
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) out.resized = outputSize;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Touches arrive as finger events; SDL's mouse copies of them would count twice.
            if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            // A repeated press, or a release without a press, is dropped, so Down and Up alternate
            // for the mouse.
            if (down == _mouseDown) break;
            _mouseDown = down;
            out.pointers.push_back({down ? engine::PointerPhase::Down : engine::PointerPhase::Up, 0,
                                    mouseAt(event.button.x, event.button.y)});
            break;
        }
        case SDL_MOUSEMOTION:
            if (event.motion.which == SDL_TOUCH_MOUSEID || !_mouseDown) break;
            out.pointers.push_back({engine::PointerPhase::Move, 0, mouseAt(event.motion.x, event.motion.y)});
            break;
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) break;
            // A flipped wheel reports its values reversed, and flip undoes that. The result is
            // then negated: one notch with preciseY = 1 gives -60.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            out.pointers.push_back(
                {engine::PointerPhase::Scroll,
                 0,
                 mouseAt(event.wheel.mouseX, event.wheel.mouseY),
                 {-event.wheel.preciseX * flip * wheelStep, -event.wheel.preciseY * flip * wheelStep}});
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int pointer = FingerPointer(event.tfinger.fingerId, event.type == SDL_FINGERDOWN);
            if (pointer < 0) break;
            auto phase = event.type == SDL_FINGERDOWN     ? engine::PointerPhase::Down
                         : event.type == SDL_FINGERMOTION ? engine::PointerPhase::Move
                                                          : engine::PointerPhase::Up;
            // The number was looked up before this, so the Up still carries it while the next
            // finger can reuse it.
            if (phase == engine::PointerPhase::Up) _fingers.erase(event.tfinger.fingerId);
            out.pointers.push_back({phase, pointer, fingerAt(event.tfinger.x, event.tfinger.y)});
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // A held key sends repeats; dropping them leaves one press and one release.
            if (event.key.repeat) break;
            SDL_Keycode key = event.key.keysym.sym;
            engine::KeyCode code = engine::KeyCode::Other;
            // SDLK_AC_BACK is the Android back button.
            if (key == SDLK_ESCAPE || key == SDLK_AC_BACK)
                code = engine::KeyCode::Back;
            else if (key == SDLK_BACKSPACE)
                code = engine::KeyCode::Backspace;
            else if (key == SDLK_RETURN || key == SDLK_KP_ENTER)
                code = engine::KeyCode::Enter;
            out.keys.push_back({code, event.type == SDL_KEYDOWN});
            break;
        }
        // Typed text travels in the key list as a press of Other with the text attached.
        case SDL_TEXTINPUT: out.keys.push_back({engine::KeyCode::Other, true, event.text.text}); break;
        default: break;
    }
}

}  // namespace platform
