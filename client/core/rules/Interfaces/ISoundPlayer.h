#pragma once
#include <string_view>

namespace Tarsel::Code::Infrastructure::Core::Interfaces {

// The sound service as the rules core uses it: effects by clip name, ball calls by number.
class ISoundPlayer {
public:
    virtual ~ISoundPlayer() = default;
    virtual void PlaySfx(std::string_view name) = 0;
    // 1..75 a ball, 0 "go", -1 "ready".
    virtual void PlayVoice(int index) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Core::Interfaces
