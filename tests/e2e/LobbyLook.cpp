// Draws the way into the game and the lobby into PNG files against a real server on loopback:
// the title while the design tables download, the lobby, the puzzle screens and the ranks.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "client/lobby/PuzzlePopups.h"
#include "client/ui/GameArt.h"
#include "engine/ui/Text.h"
#include "platform/sdl/SdlRenderer.h"
#include "tests/e2e/ClientRun.h"
#include "tests/kit/SaveFrame.h"
#include "tests/kit/TempDir.h"
#include "tests/server/harness/ServerProcess.h"

namespace {

// Walks one client from the title to a puzzle's detail popup and saves a picture at each stop. A
// real server on a temporary database answers the client, and one offscreen renderer draws the
// frames. Each stop starts from the screen the one before it left, so the order of taps and frame
// counts matters. A failed save or sign-in ends the run with exit code 1, and pictures already
// saved stay in the output folder.
bool Save(engine::Engine& engine, engine::Renderer& renderer, const std::string& path) {
    return testkit::SaveFrame(engine, renderer, path, "lobby_look");
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir = ".";
    CLI::App cli{"Draws the title during the data sync, the lobby, the puzzle screens and the ranks into PNG files."};
    cli.add_option("--out", outDir, "Folder for the PNG files");
    CLI11_PARSE(cli, argc, argv);

    testkit::TempDir dir{"bingo-lobby-look"};
    // Locals are destroyed in reverse order, so the client goes before the server it talks to, and
    // the folder holding both their files goes last.
    testing_server::ServerProcess server("sqlite:" + (dir.Path() / "bingo.db").string(), dir.Path() / "server");
    auto renderer = platform::SdlRenderer::Offscreen(540, 960);
    if (!renderer) {
        std::fprintf(stderr, "lobby_look: %s\n", renderer.ErrorText().c_str());
        return 1;
    }
    // The art scale is 540 / 720 = 0.75, the output width over the 720 that ClientRun starts with.
    GameArt art(*renderer.Value(), platform::AssetPaths::Default(), 540 / 720.0f, dir.Path() / "art-cache");
    engine::Text::SetMeasureRenderer(renderer.Value().get());
    e2e::ClientRun client(dir.Path() / "client", "http://127.0.0.1:" + std::to_string(server.Port()));
    // Replaces ClientRun's 720 x 1280, so that layout and tap positions fit the picture being
    // drawn.
    client.engine->SetScreenSize(renderer.Value()->OutputSize());
    auto& engine = *client.engine;

    // The title with the version asked and the answers held back: the sync's first line.
    for (int i = 0; i < 400 && !(client.Title() && !SceneControlManager::Instance().IsSwitching()); ++i)
        engine.StepFrames(1);
    // Stepping the engine directly skips the network poll that client.Frame() does, so answers
    // that arrived stay untaken and the title keeps waiting.
    engine.StepFrames(30);
    if (!Save(engine, *renderer.Value(), outDir + "/title-sync.png")) return 1;
    // From here frames go through the client, which polls, so the waiting answers are taken and
    // the title can go on.
    if (!client.SignInAsGuest()) {
        std::fprintf(stderr, "lobby_look: the guest sign-in did not reach the lobby\n");
        return 1;
    }
    client.Frames(60);
    if (!Save(engine, *renderer.Value(), outDir + "/lobby.png")) return 1;
    client.Tap("UICanvas/PuzzleList/BtnNext");
    // The tap has already run one frame, so this picture is taken 9 frames after the press, in
    // mid-move; the 60 frames after it let the carousel come to rest.
    client.Frames(8);
    if (!Save(engine, *renderer.Value(), outDir + "/carousel-moving.png")) return 1;
    client.Frames(60);
    if (!Save(engine, *renderer.Value(), outDir + "/carousel-locked.png")) return 1;
    client.Tap("UICanvas/FeatureBar/BtnPuzzles");
    client.Frames(40);
    if (!Save(engine, *renderer.Value(), outDir + "/puzzle-collection.png")) return 1;
    PopupManager::Instance().CloseAllPopup();
    auto* detail = dynamic_cast<PopupPuzzle*>(PopupManager::Instance().Open(PopupType::PopupPuzzle));
    // Uses the first puzzle of the downloaded tables, which therefore must not be empty.
    if (detail) detail->SetPopup(client.spec->data.specPuzzle.front());
    client.Frames(40);
    if (!Save(engine, *renderer.Value(), outDir + "/puzzle-detail.png")) return 1;
    return 0;
}
