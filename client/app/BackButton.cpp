/*
 * A click runs the base button's own handling first, then asks for the lobby behind a fade.
 */
#include "client/app/BackButton.h"

#include <spdlog/spdlog.h>

#include "client/app/SceneControlManager.h"

void BackButton::OnClick() {
    ButtonBase::OnClick();
    spdlog::debug("BackButton");
    spdlog::debug("- OnClickQuit ");
    SceneControlManager::Instance().LoadSceneAsync(SceneType::Lobby, LoadingType::Fade_Default, 1.0f);
}
