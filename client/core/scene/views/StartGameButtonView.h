#pragma once
#include <string>

#include "engine/Component.h"

namespace Tarsel::Code::Infrastructure::Views {

// A button that opens the match scene.
class StartGameButtonView final : public engine::Component {
public:
    void StartBingoGame();

protected:
    void Awake() override;
    const std::string& SceneName() const { return _bingoGameSceneName; }

private:
    std::string _bingoGameSceneName = "TarselScene";
};

}  // namespace Tarsel::Code::Infrastructure::Views
