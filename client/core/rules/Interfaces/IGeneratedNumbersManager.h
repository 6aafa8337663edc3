#pragma once
#include <vector>

namespace Tarsel::Code::Infrastructure::Core::Interfaces {

// The called-number board as the cards and the match controller use it.
class IGeneratedNumbersManager {
public:
    virtual ~IGeneratedNumbersManager() = default;
    virtual bool CheckIfNumberWasGenerated(int number) const = 0;
    // A card daubed the number: green once no other card still holds it undaubed.
    virtual void Mark(int ballNumber) = 0;
    // Called but not green, ascending.
    virtual std::vector<int> GetNotMarkedButGeneratedBallNumber() const = 0;
    virtual void MakeColorRed(const std::vector<int>& numbers) = 0;
};

}  // namespace Tarsel::Code::Infrastructure::Core::Interfaces
