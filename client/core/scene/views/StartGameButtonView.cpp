/*
 * Connects the Button on the same object, if there is one, to loading the scene named in the
 * field; StartBingoGame can also be called directly, with no Button needed.
 */
#include "client/core/scene/views/StartGameButtonView.h"

#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"

namespace Tarsel::Code::Infrastructure::Views {

void StartGameButtonView::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Subscribe(this, "StartBingoGame",
                                  [this](engine::Object&, const engine::ButtonClick&) { StartBingoGame(); });
}

void StartGameButtonView::StartBingoGame() { GetEngine().LoadScene(_bingoGameSceneName); }

}  // namespace Tarsel::Code::Infrastructure::Views
