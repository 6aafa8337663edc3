// Makes the game's effects and music from the recipes, one clip per call so the build can run
// them side by side and redo only what changed.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <vector>

#include "tools/synth/Recipes.h"
#include "tools/synth/Wav.h"

// Returns 2 for an unusable request and 1 when writing fails; CLI11_PARSE returns by itself on
// help or a parse error.
int main(int argc, char** argv) {
    CLI::App app{"Synthesizes the game's sound effects and music"};
    std::string clip, out;
    // Negative means the option was not given, so 0 remains a valid request and gives a WAV with
    // no samples.
    float silence = -1;
    bool list = false;
    app.add_option("--clip", clip, "recipe to render");
    app.add_option("--silence", silence, "write this many seconds of silence instead of a recipe");
    app.add_option("--out", out, "WAV file to write");
    app.add_flag("--list", list, "print every recipe as FOLDER NAME");
    CLI11_PARSE(app, argc, argv);

    if (list) {
        for (const auto& r : synth::Recipes())
            std::printf("%.*s %.*s\n", int(r.folder.size()), r.folder.data(), int(r.name.size()), r.name.data());
        return 0;
    }
    // The two tests are equal when both or neither of --clip and --silence are given, so exactly
    // one gets through.
    if (out.empty() || (clip.empty() == (silence < 0))) {
        std::fprintf(stderr, "synth: give --out with either --clip NAME or --silence SECONDS\n");
        return 2;
    }
    std::vector<float> samples;
    if (silence >= 0) {
        samples.assign(static_cast<std::size_t>(silence * synth::kSampleRate), 0.0f);
    } else {
        const auto* recipe = synth::FindRecipe(clip);
        if (!recipe) {
            std::fprintf(stderr, "synth: no recipe named %s (see --list)\n", clip.c_str());
            return 2;
        }
        // The Track is a temporary that dies at the end of this statement, so its samples are
        // copied, not kept by reference.
        samples = recipe->make().Samples();
    }
    if (!synth::WriteWav(out, samples, synth::kSampleRate)) {
        std::fprintf(stderr, "synth: cannot write %s\n", out.c_str());
        return 1;
    }
    return 0;
}
