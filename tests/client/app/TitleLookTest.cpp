// The start and the title as drawn: pixels read back from the offscreen renderer.
#include "tests/client/app/TitleFixture.h"

namespace titletest {
namespace {

class TitleLook : public TitleFixture, public testing::Test {};

// Nearly black: what an empty scene or a closed dark curtain shows.
double DarkShare(const Frame& frame) {
    int dark = 0;
    for (int y = 0; y < frame.height; ++y)
        for (int x = 0; x < frame.width; ++x) {
            const Rgb p = frame.At(x, y);
            if (p.r < 24 && p.g < 24 && p.b < 48) ++dark;
        }
    return static_cast<double>(dark) / (frame.width * frame.height);
}

TEST_F(TitleLook, NoFrameOfTheFirstSecondsIsDark) {
    // Every frame from the first one until the title has settled in.
    for (int frame = 0; frame < 75; ++frame) {
        engine->StepFrames(1);
        EXPECT_LT(DarkShare(Draw()), 0.05) << "frame " << frame << " (" << engine->ActiveScene().Name() << ")";
    }
    EXPECT_EQ(engine->ActiveScene().Name(), "Title");
}

}  // namespace
}  // namespace titletest
