/*
 * Builds the game's sound effects and two music loops from code. Each recipe makes a Track with a
 * length in seconds, a loop flag and a noise seed, adds voices singly or through Notes and Chord,
 * and hands it to Finish for its final level. Recipes() lists them by clip name, FindRecipe
 * searches that list, and a clip is rendered only when its make is called. Rendering has to stay
 * repeatable: two renders of one recipe must give equal samples.
 */
#include "tools/synth/Recipes.h"

#include <array>
#include <initializer_list>

namespace synth {
namespace {

// Short sounds get their own seed each, so two clips never share their noise.
constexpr std::uint32_t kSeed = 0x5eed1234u;

// Shapes shared between recipes; a sound with a shape of its own spells out the four values
// inline, as Marking does. Changing one alters each clip that names it: kPluck is in the bingo,
// coin, item and music sounds, among others.
const Envelope kPluck{0.002f, 0.08f, 0.25f, 0.08f};
const Envelope kBell{0.002f, 0.25f, 0.15f, 0.3f};
const Envelope kPad{0.15f, 0.3f, 0.7f, 0.4f};
const Envelope kClick{0.001f, 0.02f, 0.0f, 0.02f};
const Envelope kHit{0.001f, 0.06f, 0.0f, 0.05f};

// Plays the pitches one after another, step seconds from start to start. length is separate from
// step, so notes may overlap or leave gaps. A chord that closes a run is placed by hand one step
// after the last note, as in Reward: 5 x 0.06 = 0.3 s. Changing a step or the number of notes
// means moving that chord too.
void Notes(Track& t, float start, float step, std::initializer_list<float> midi, Wave wave, float gain, Envelope env,
           float length) {
    float at = start;
    for (float m : midi) {
        t.Add({at, length, Midi(m), 0, wave, gain, env, 0});
        at += step;
    }
}

void Chord(Track& t, float start, float length, std::initializer_list<float> midi, Wave wave, float gain,
           Envelope env) {
    for (float m : midi) t.Add({start, length, Midi(m), 0, wave, gain, env, 0});
}

// Each recipe ends here. The gains inside a recipe set the balance between its voices, while peak
// sets the level of the whole clip, so a louder clip needs a higher peak. It must not go above 1,
// the limit for samples.
Track Finish(Track t, float peak = 0.8f) {
    t.Normalise(peak);
    return t;
}

// A cheerful rising arpeggio ending on a held chord; more lines, more notes and a higher top.
Track Bingo(int lines) {
    const float step = 0.07f;
    // lines runs from 1 to 5, giving 4 to 8 notes. scale has eight entries, so a sixth line would
    // read past its end.
    const int notes = 3 + lines;
    Track t(notes * step + 0.9f, false, kSeed + lines);
    static constexpr std::array<float, 8> scale{72, 76, 79, 84, 88, 91, 96, 100};
    for (int i = 0; i < notes; ++i) {
        t.Add({i * step, 0.06f, Midi(scale[i]), 0, Wave::Square, 0.18f, kPluck, 0});
        t.Add({i * step, 0.06f, Midi(scale[i] - 12), 0, Wave::Triangle, 0.2f, kPluck, 0});
    }
    const float end = notes * step;
    // The run stops on a different pitch for each count, so the chord is built down from it: 12, 8
    // and 5 semitones below the top make a major chord. One line ends on 84 and gives 72, 76, 79,
    // 84.
    const float top = scale[notes - 1];
    Chord(t, end, 0.45f, {top - 12, top - 8, top - 5, top}, Wave::Triangle, 0.2f, kBell);
    Chord(t, end, 0.45f, {top - 24}, Wave::Square, 0.12f, kBell);
    t.Add({end, 0.3f, 0, 0, Wave::Noise, 0.03f * lines, {0.001f, 0.1f, 0.0f, 0.2f}, 0});
    return Finish(std::move(t));
}

Track Touch() {
    Track t(0.08f, false, kSeed + 10);
    t.Add({0, 0.02f, 1300, 700, Wave::Sine, 0.8f, kClick, 0});
    t.Add({0, 0.01f, 3000, 0, Wave::Noise, 0.2f, kClick, 0});
    return Finish(std::move(t), 0.6f);
}

Track Reward() {
    Track t(1.1f, false, kSeed + 11);
    Notes(t, 0, 0.06f, {79, 84, 88, 91, 96}, Wave::Triangle, 0.3f, kBell, 0.05f);
    // Starts half a step late, so these quieter notes fall between those of the first run.
    Notes(t, 0.03f, 0.06f, {91, 96, 100, 103, 108}, Wave::Sine, 0.1f, kBell, 0.04f);
    Chord(t, 0.3f, 0.3f, {84, 88, 91}, Wave::Sine, 0.2f, kBell);
    return Finish(std::move(t));
}

Track RewardCoin() {
    Track t(0.7f, false, kSeed + 12);
    t.Add({0, 0.06f, Midi(83), 0, Wave::Square, 0.25f, kPluck, 0});
    t.Add({0.07f, 0.3f, Midi(88), 0, Wave::Square, 0.25f, kBell, 0});
    t.Add({0.07f, 0.3f, Midi(100), 0, Wave::Sine, 0.12f, kBell, 0});
    return Finish(std::move(t));
}

Track GaugeOn() {
    Track t(1.0f, false, kSeed + 13);
    // The two voices lie a fifth apart at both pitches, 60 with 67 and 84 with 91, and the three
    // notes below begin as their 0.45 s end.
    t.Add({0, 0.45f, Midi(60), Midi(84), Wave::Saw, 0.15f, {0.02f, 0.2f, 0.6f, 0.15f}, 0.3f});
    t.Add({0, 0.45f, Midi(67), Midi(91), Wave::Triangle, 0.2f, {0.02f, 0.2f, 0.6f, 0.15f}, 0.3f});
    Notes(t, 0.45f, 0.05f, {84, 88, 91}, Wave::Sine, 0.25f, kBell, 0.04f);
    return Finish(std::move(t));
}

Track Item() {
    Track t(0.35f, false, kSeed + 14);
    t.Add({0, 0.05f, Midi(76), Midi(88), Wave::Square, 0.2f, kPluck, 0});
    t.Add({0.08f, 0.08f, Midi(88), Midi(95), Wave::Sine, 0.3f, kPluck, 0});
    return Finish(std::move(t));
}

Track ItemSetting() {
    Track t(0.6f, false, kSeed + 15);
    t.Add({0, 0.08f, 220, 80, Wave::Sine, 0.8f, kHit, 0});
    Notes(t, 0.06f, 0.045f, {86, 90, 93, 98}, Wave::Triangle, 0.2f, kBell, 0.03f);
    t.Add({0.06f, 0.15f, 0, 0, Wave::Noise, 0.12f, {0.01f, 0.1f, 0.2f, 0.1f}, 0});
    return Finish(std::move(t));
}

Track LeftCount() {
    Track t(0.2f, false, kSeed + 16);
    t.Add({0, 0.03f, Midi(81), 0, Wave::Triangle, 0.6f, kHit, 0});
    t.Add({0, 0.02f, Midi(93), 0, Wave::Sine, 0.3f, kClick, 0});
    return Finish(std::move(t), 0.7f);
}

Track LeftCountEnd() {
    Track t(1.0f, false, kSeed + 17);
    // An A minor chord, with its root doubled an octave lower in the next line.
    Chord(t, 0, 0.5f, {57, 60, 64, 69}, Wave::Square, 0.12f, {0.005f, 0.2f, 0.5f, 0.3f});
    Chord(t, 0, 0.5f, {45}, Wave::Triangle, 0.3f, {0.005f, 0.2f, 0.5f, 0.3f});
    return Finish(std::move(t));
}

Track Load() {
    Track t(1.6f, false, kSeed + 18);
    t.Add({0, 1.1f, 0, 0, Wave::Noise, 0.1f, {0.5f, 0.3f, 0.5f, 0.4f}, 0});
    Chord(t, 0, 1.1f, {60, 67, 72, 76}, Wave::Sine, 0.12f, {0.4f, 0.3f, 0.7f, 0.4f});
    Notes(t, 0.2f, 0.25f, {84, 88, 91, 96}, Wave::Sine, 0.08f, kBell, 0.05f);
    return Finish(std::move(t), 0.6f);
}

Track Marking() {
    Track t(0.2f, false, kSeed + 19);
    t.Add({0, 0.05f, 900, 350, Wave::Sine, 0.8f, {0.001f, 0.05f, 0.2f, 0.06f}, 0});
    t.Add({0, 0.01f, 0, 0, Wave::Noise, 0.15f, kClick, 0});
    return Finish(std::move(t), 0.75f);
}

Track MarkingMiss() {
    Track t(0.45f, false, kSeed + 20);
    // The two voices stay a semitone apart, 50 against 51 and 43 against 44, and that clash makes
    // the sound harsh.
    t.Add({0, 0.25f, Midi(50), Midi(43), Wave::Square, 0.3f, {0.005f, 0.1f, 0.7f, 0.1f}, 0});
    t.Add({0, 0.25f, Midi(51), Midi(44), Wave::Saw, 0.2f, {0.005f, 0.1f, 0.7f, 0.1f}, 0});
    return Finish(std::move(t), 0.6f);
}

Track CountEnd() {
    Track t(1.0f, false, kSeed + 21);
    Chord(t, 0, 0.2f, {72, 76, 79, 84}, Wave::Triangle, 0.2f, kBell);
    Chord(t, 0, 0.2f, {96}, Wave::Sine, 0.15f, kBell);
    return Finish(std::move(t));
}

// Exactly eight ticks per half second, so it loops while the tally runs.
Track CountLoop() {
    Track t(0.5f, true, kSeed + 22);
    // The last tick starts at 0.4375 s, one spacing before the end, so the first tick of the next
    // round comes on time. The count must also stay even, or the same pitch would sound twice in a
    // row at the seam.
    for (int i = 0; i < 8; ++i)
        t.Add({i * 0.0625f, 0.015f, Midi(i % 2 ? 91.0f : 88.0f), 0, Wave::Square, 0.2f, kClick, 0});
    return Finish(std::move(t), 0.5f);
}

Track CountPoint(float midi) {
    // The pitch doubles as the seed offset. 84 and 91 stay clear of the offsets used elsewhere, 1
    // to 5, 10 to 30, 100 and 101; a pitch of 100 would share its noise seed with the in-game
    // music.
    Track t(0.25f, false, kSeed + static_cast<std::uint32_t>(midi));
    t.Add({0, 0.04f, Midi(midi), 0, Wave::Square, 0.2f, kPluck, 0});
    t.Add({0, 0.04f, Midi(midi + 12), 0, Wave::Sine, 0.2f, kPluck, 0});
    return Finish(std::move(t), 0.7f);
}

Track CountStart() {
    Track t(0.5f, false, kSeed + 23);
    t.Add({0, 0.3f, Midi(60), Midi(79), Wave::Triangle, 0.4f, {0.01f, 0.2f, 0.6f, 0.1f}, 0});
    t.Add({0, 0.3f, 0, 0, Wave::Noise, 0.1f, {0.2f, 0.05f, 0.5f, 0.1f}, 0});
    return Finish(std::move(t), 0.7f);
}

Track ResultPopup() {
    Track t(1.2f, false, kSeed + 24);
    Chord(t, 0, 0.6f, {65, 69, 72, 77}, Wave::Triangle, 0.2f, {0.05f, 0.3f, 0.6f, 0.4f});
    Notes(t, 0.1f, 0.08f, {77, 81, 84, 89}, Wave::Sine, 0.15f, kBell, 0.05f);
    return Finish(std::move(t));
}

Track PuzzleGet() {
    Track t(1.2f, false, kSeed + 25);
    Notes(t, 0, 0.05f, {84, 88, 91, 95, 96, 100, 103, 107}, Wave::Sine, 0.25f, kBell, 0.04f);
    // The same run an octave higher and half a step late, at 0.06 against 0.25, so it only colours
    // the first.
    Notes(t, 0.025f, 0.05f, {96, 100, 103, 107, 108, 112, 115, 119}, Wave::Sine, 0.06f, kBell, 0.03f);
    Chord(t, 0.4f, 0.3f, {72, 79, 88}, Wave::Triangle, 0.15f, kBell);
    return Finish(std::move(t));
}

Track RankingUp() {
    Track t(1.6f, false, kSeed + 26);
    Notes(t, 0, 0.12f, {67, 72, 76}, Wave::Square, 0.15f, kPluck, 0.1f);
    // Three steps of 0.12 s make 0.36 s, so the chord arrives where a fourth note would.
    Chord(t, 0.36f, 0.6f, {72, 76, 79, 84}, Wave::Square, 0.1f, {0.01f, 0.3f, 0.6f, 0.4f});
    Chord(t, 0.36f, 0.6f, {48, 60}, Wave::Triangle, 0.3f, {0.01f, 0.3f, 0.6f, 0.4f});
    t.Add({0.36f, 0.6f, Midi(84), 0, Wave::Triangle, 0.2f, {0.01f, 0.3f, 0.6f, 0.4f}, 0.3f});
    return Finish(std::move(t));
}

Track SpinStart() {
    Track t(0.8f, false, kSeed + 27);
    t.Add({0, 0.5f, Midi(48), Midi(72), Wave::Saw, 0.15f, {0.01f, 0.2f, 0.7f, 0.2f}, 0});
    t.Add({0, 0.5f, 0, 0, Wave::Noise, 0.12f, {0.3f, 0.1f, 0.6f, 0.2f}, 0});
    for (int i = 0; i < 6; ++i) t.Add({i * 0.08f, 0.01f, Midi(84), 0, Wave::Square, 0.1f, kClick, 0});
    return Finish(std::move(t), 0.7f);
}

Track SpinPin() {
    Track t(0.08f, false, kSeed + 28);
    t.Add({0, 0.008f, 2400, 1600, Wave::Triangle, 0.6f, kClick, 0});
    t.Add({0, 0.005f, 0, 0, Wave::Noise, 0.3f, kClick, 0});
    return Finish(std::move(t), 0.6f);
}

Track SpinReward() {
    Track t(1.6f, false, kSeed + 29);
    Notes(t, 0, 0.09f, {72, 76, 79, 84, 79, 84}, Wave::Square, 0.13f, kPluck, 0.08f);
    Chord(t, 0.54f, 0.6f, {76, 79, 84, 88}, Wave::Triangle, 0.2f, kBell);
    Chord(t, 0.54f, 0.6f, {48}, Wave::Triangle, 0.3f, kBell);
    t.Add({0.54f, 0.3f, 0, 0, Wave::Noise, 0.1f, {0.001f, 0.2f, 0.0f, 0.3f}, 0});
    return Finish(std::move(t));
}

Track SpinLoad() {
    Track t(0.9f, false, kSeed + 30);
    Notes(t, 0, 0.07f, {84, 86, 88, 91, 93, 96}, Wave::Sine, 0.15f, kBell, 0.04f);
    return Finish(std::move(t), 0.6f);
}

// A short bed that loops: pad, bass, arpeggio and a light kit over an eight-bar progression.
struct Bar {
    float bass;
    // MIDI note numbers from low to high; Music picks them by position, so the order shapes the
    // tune. The lowest need not be the root, which the bass carries: 29 under 57, 60, 65 is an F
    // chord.
    std::array<float, 3> chord;
};

struct Style {
    float bpm;
    std::array<Bar, 8> bars;
    Wave arpWave;
    float arpGain;
    bool backbeat;  // snare on 2 and 4
    std::uint32_t seed;
};

Track Music(const Style& s) {
    const float beat = 60.0f / s.bpm;
    const float bar = beat * 4;
    // Whole bars and nothing more: at 132 beats a minute a bar is about 1.818 s and eight are
    // 14.55 s. Any extra length would put the beat out each time the loop repeats.
    Track t(bar * s.bars.size(), true, s.seed);
    for (std::size_t i = 0; i < s.bars.size(); ++i) {
        const Bar& b = s.bars[i];
        const float at = bar * static_cast<float>(i);
        // The held part stops 0.1 s before the bar does, ahead of the next chord.
        for (float m : b.chord) t.Add({at, bar - 0.1f, Midi(m), 0, Wave::Triangle, 0.05f, kPad, 0.1f});
        for (int q = 0; q < 4; ++q) {
            // The fourth beat goes up a fifth: a bass of 36 plays 36, 36, 36, 43.
            const float note = q == 3 ? b.bass + 7 : b.bass;
            t.Add({at + q * beat, beat * 0.7f, Midi(note), 0, Wave::Triangle, 0.22f, {0.005f, 0.1f, 0.6f, 0.05f}, 0});
        }
        for (int e = 0; e < 8; ++e) {
            // Eight half-beat notes cycle through the three chord notes, the second four an octave
            // up; the next line adds another octave to all of them. The chord 60, 64, 67 gives 72,
            // 76, 79, 72, 88, 91, 84, 88.
            const float m = b.chord[e % 3] + (e >= 4 ? 12 : 0);
            t.Add({at + e * beat / 2, beat * 0.3f, Midi(m + 12), 0, s.arpWave, s.arpGain, kPluck, 0});
        }
        // A small hook every other bar, so the loop has a tune to remember.
        if (i % 2 == 0) {
            // Over the chord 60, 64, 67 this plays 79, 76, 79, 84, one note a beat.
            const float tune[4] = {b.chord[2] + 12, b.chord[1] + 12, b.chord[2] + 12, b.chord[0] + 24};
            for (int q = 0; q < 4; ++q)
                t.Add({at + q * beat,
                       beat * 0.6f,
                       Midi(tune[q]),
                       0,
                       Wave::Sine,
                       0.09f,
                       {0.01f, 0.1f, 0.7f, 0.1f},
                       0.15f});
        }
        for (int q = 0; q < 4; ++q) {
            // Counting from 0, beats 0 and 2 take the low drum in both styles; 1 and 3 get here
            // only with backbeat, so the else below is the snare alone.
            if (q % 2 == 0 || s.backbeat) {
                if (q % 2 == 0)
                    t.Add({at + q * beat, 0.08f, 150, 45, Wave::Sine, 0.5f, kHit, 0});
                else
                    t.Add({at + q * beat, 0.08f, 0, 0, Wave::Noise, 0.35f, {0.001f, 0.08f, 0.1f, 0.06f}, 0});
            }
            for (int h = 0; h < 2; ++h)
                t.Add({at + q * beat + h * beat / 2, 0.015f, 0, 0, Wave::Noise, h ? 0.1f : 0.06f, kClick, 0});
        }
    }
    return Finish(std::move(t), 0.7f);
}

Track IngameBgm() {
    // The chords are C, Am, F, G, C, Em, F, G; the closing G leads back to the opening C when the
    // loop repeats.
    return Music({132,
                  {{{36, {60, 64, 67}},
                    {33, {57, 60, 64}},
                    {29, {57, 60, 65}},
                    {31, {59, 62, 67}},
                    {36, {60, 64, 67}},
                    {28, {59, 64, 67}},
                    {29, {57, 60, 65}},
                    {31, {59, 62, 67}}}},
                  Wave::Square,
                  0.05f,
                  true,
                  kSeed + 100});
}

Track LobbyBgm() {
    // The chords are F, Dm, Bb, C, F, Am, Bb, C, again closing on the one that leads back to the
    // first.
    return Music({100,
                  {{{41, {60, 65, 69}},
                    {38, {62, 65, 69}},
                    {34, {62, 65, 70}},
                    {36, {60, 64, 67}},
                    {41, {60, 65, 69}},
                    {33, {60, 64, 69}},
                    {34, {62, 65, 70}},
                    {36, {60, 64, 67}}}},
                  Wave::Sine,
                  0.09f,
                  false,
                  kSeed + 101});
}

}  // namespace

const std::vector<Recipe>& Recipes() {
    // Built once, on the first call, and not changed afterwards, so references and pointers into
    // it stay valid while the program runs. Bingo and CountPoint take an argument and are wrapped
    // in lambdas that fix it; the other recipes are listed directly. A new Bingo entry must keep
    // within five lines.
    static const std::vector<Recipe> recipes{
        {"bt_common_reward", "Sfx", Reward},
        {"bt_common_reward_coin", "Sfx", RewardCoin},
        {"bt_common_touch", "Sfx", Touch},
        {"bt_ingame_bingo_1", "Sfx", [] { return Bingo(1); }},
        {"bt_ingame_bingo_2", "Sfx", [] { return Bingo(2); }},
        {"bt_ingame_bingo_3", "Sfx", [] { return Bingo(3); }},
        {"bt_ingame_bingo_4", "Sfx", [] { return Bingo(4); }},
        {"bt_ingame_bingo_5", "Sfx", [] { return Bingo(5); }},
        {"bt_ingame_gauge_on", "Sfx", GaugeOn},
        {"bt_ingame_item", "Sfx", Item},
        {"bt_ingame_item_setting", "Sfx", ItemSetting},
        {"bt_ingame_left_count", "Sfx", LeftCount},
        {"bt_ingame_left_count_end", "Sfx", LeftCountEnd},
        {"bt_ingame_load", "Sfx", Load},
        {"bt_ingame_marking", "Sfx", Marking},
        {"bt_ingame_marking_miss", "Sfx", MarkingMiss},
        {"bt_result_count_end", "Sfx", CountEnd},
        {"bt_result_count_loop", "Sfx", CountLoop},
        {"bt_result_count_point_1", "Sfx", [] { return CountPoint(84); }},
        {"bt_result_count_point_2", "Sfx", [] { return CountPoint(91); }},
        {"bt_result_count_start", "Sfx", CountStart},
        {"bt_result_popup", "Sfx", ResultPopup},
        {"bt_result_puzzle_get", "Sfx", PuzzleGet},
        {"bt_result_ranking_up", "Sfx", RankingUp},
        {"bt_spin_1_start", "Sfx", SpinStart},
        {"bt_spin_2_pin", "Sfx", SpinPin},
        {"bt_spin_3_reward", "Sfx", SpinReward},
        {"bt_spin_load", "Sfx", SpinLoad},
        {"bt_ingame_bgm", "Bgm", IngameBgm},
        {"bt_lobby_bgm", "Bgm", LobbyBgm},
    };
    return recipes;
}

// Compares whole names in list order, so with a duplicate the first entry would win. An unknown
// name gives nullptr, which callers must check before using make; a found pointer leads into the
// shared list and must not be deleted.
const Recipe* FindRecipe(std::string_view name) {
    for (const auto& r : Recipes())
        if (r.name == name) return &r;
    return nullptr;
}

}  // namespace synth
