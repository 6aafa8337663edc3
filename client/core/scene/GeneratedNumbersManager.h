#pragma once
#include <array>
#include <memory>
#include <vector>

#include "client/core/rules/CalledNumbersBoard.h"
#include "client/core/rules/events/args/BingoBallGeneratedEventArgs.h"
#include "client/core/scene/views/GeneratedNumberView.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/base/Handle.h"

namespace Tarsel::Code::Infrastructure::Core {

// The called-number board of the match scene: 76 cells in the B, I, N, G, O and centre columns.
class GeneratedNumbersManager final : public engine::Component, public Interfaces::IGeneratedNumbersManager {
public:
    // Scene wiring: the six column containers (B, I, N, G, O, centre) and the cell template.
    std::array<engine::Handle<engine::GameObject>, 6> columns;
    float cellPitch = 44;
    engine::Template generatedNumberTemplate;

    bool CheckIfNumberWasGenerated(int number) const override;
    void Mark(int ballNumber) override;
    std::vector<int> GetNotMarkedButGeneratedBallNumber() const override;
    void MakeColorRed(const std::vector<int>& numbers) override;

    const CalledNumbersBoard& Board() const { return *_board; }
    Views::GeneratedNumberView* Cell(int number) const;

protected:
    void Awake() override;

private:
    void OnBingoBallGenerated(engine::Object& sender, const Events::Args::BingoBallGeneratedEventArgs& args);

    std::unique_ptr<CalledNumbersBoard> _board;
    std::vector<engine::Handle<Views::GeneratedNumberView>> _generatedNumbers;  // entry i: number i + 1
};

}  // namespace Tarsel::Code::Infrastructure::Core
