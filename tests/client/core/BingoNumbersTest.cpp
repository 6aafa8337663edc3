// Letters, ranges, balls, the ball pool and the device-drawn card.
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <stdexcept>

#include "client/core/rules/generators/BingoBallGenerator.h"
#include "client/core/rules/generators/BingoCardNumbersGenerator.h"
#include "client/core/rules/generators/SeededRandomSource.h"
#include "client/core/rules/models/BingoBallNumberValidator.h"
#include "client/core/rules/models/BingoLetterCaster.h"
#include "client/core/rules/models/BingoNumbersRanges.h"

namespace {

using namespace Tarsel::Code::Infrastructure;
using Models::BingoBall;
using Models::BingoLetter;

template <class F>
std::string ErrorOf(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    // Matches none of the expected messages, so a call that fails to throw shows up as a plain
    // text mismatch.
    return "no error";
}

// Gives the queued integers in order, then 0.
class ScriptedRandom final : public Generators::Interfaces::IRandomSource {
public:
    explicit ScriptedRandom(std::deque<int> values) : _values(std::move(values)) {}
    // Scripted values are returned without a check against the range, so a script must stay within
    // what the caller can use. Once it runs out, the lower bound is returned.
    int Range(int minInclusive, int) override {
        if (_values.empty()) return minInclusive;
        int v = _values.front();
        _values.pop_front();
        return v;
    }
    // Float draws leave the script untouched, so they cannot shift the integers that follow.
    float Range(float min, float) override { return min; }

private:
    std::deque<int> _values;
};

TEST(BingoNumbers, ValidBallNumbersAreOneToSeventyFive) {
    EXPECT_FALSE(BingoBallNumberValidator::IsBingoBallNumberValid(0));
    EXPECT_TRUE(BingoBallNumberValidator::IsBingoBallNumberValid(1));
    EXPECT_TRUE(BingoBallNumberValidator::IsBingoBallNumberValid(75));
    EXPECT_FALSE(BingoBallNumberValidator::IsBingoBallNumberValid(76));
}

// The round trip covers indices 0 to 4; -1 and 5 are the nearest values outside and must throw
// rather than give a letter.
TEST(BingoNumbers, LettersCastBothWaysAndRefuseOtherIndices) {
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(BingoLetterCaster::BingoLetterToInt(BingoLetterCaster::IntToBingoLetter(i)), i);
    EXPECT_EQ(BingoLetterCaster::IntToBingoLetter(4), BingoLetter::O);
    EXPECT_EQ(BingoLetterCaster::BingoLetterToString(BingoLetter::G), "G");
    EXPECT_EQ(ErrorOf([] { BingoLetterCaster::IntToBingoLetter(-1); }), "Can't cast index -1 to bingo letter");
    EXPECT_EQ(ErrorOf([] { BingoLetterCaster::IntToBingoLetter(5); }), "Can't cast index 5 to bingo letter");
}

TEST(BingoNumbers, BallTakesAnyLetterButOnlyBallNumbers) {
    // 75 belongs to column O, yet B is accepted: the constructor checks the number alone. Pairing
    // it with the right letter is up to whoever creates the ball.
    BingoBall ball(BingoLetter::B, 75);
    EXPECT_EQ(ball.Letter(), BingoLetter::B);
    EXPECT_EQ(ball.Number(), 75);
    EXPECT_EQ(ErrorOf([] { BingoBall(BingoLetter::N, 76); }), "Unable to create bingo ball for number 76");
    EXPECT_EQ(ErrorOf([] { BingoBall(BingoLetter::B, 0); }), "Unable to create bingo ball for number 0");
}

TEST(BallPool, DrawsEveryBallOnceThenRefuses) {
    Generators::SeededRandomSource random(11);
    Generators::BingoBallGenerator pool(random);
    EXPECT_EQ(pool.GetRemainBallCount(), 75);
    std::set<int> drawn;
    for (int i = 0; i < 75; ++i) {
        BingoBall ball = pool.GenerateRandomBingoBall();
        EXPECT_TRUE(drawn.insert(ball.Number()).second) << ball.Number() << " twice";
        // The letter's enum value doubles as the column index, so changing the enum order would
        // break this comparison.
        EXPECT_EQ(static_cast<int>(ball.Letter()), BingoNumbersRanges::ColumnOf(ball.Number()));
        // The ball is already out of the pool when the call returns: 74 are left after the first
        // draw (i = 0), 0 after the last.
        EXPECT_EQ(pool.GetRemainBallCount(), 74 - i);
    }
    EXPECT_EQ(drawn.size(), 75u);
    // 75 different whole numbers with smallest 1 and largest 75 can only be the complete range,
    // without gaps.
    EXPECT_EQ(*drawn.begin(), 1);
    EXPECT_EQ(*drawn.rbegin(), 75);
    EXPECT_EQ(ErrorOf([&] { pool.GenerateRandomBingoBall(); }), "All balls were already generated");
    EXPECT_EQ(pool.GetRemainBallCount(), 0);
}

// A draw asks for two integers: a letter, then a position among that letter's remaining numbers.
// Fifteen pairs of 0, 0 take 1 to 15 and empty B. The last draw gets 0 and finds B empty, asks
// again and gets 1 for I, then 2 for the third of 16, 17, 18.
TEST(BallPool, SkipsALetterWithNothingLeft) {
    std::deque<int> script;
    for (int i = 0; i < 15; ++i) script.insert(script.end(), {0, 0});  // letter B, first number left
    script.insert(script.end(), {0, 1, 2});                            // B again, then I, third number
    ScriptedRandom random(script);
    Generators::BingoBallGenerator pool(random);
    for (int n = 1; n <= 15; ++n) EXPECT_EQ(pool.GenerateRandomBingoBall().Number(), n);
    BingoBall ball = pool.GenerateRandomBingoBall();
    EXPECT_EQ(ball.Letter(), BingoLetter::I);
    EXPECT_EQ(ball.Number(), 18);
    // 75 - 16 = 59: the attempt on the empty letter asks for one more integer but removes no ball.
    EXPECT_EQ(pool.GetRemainBallCount(), 59);
}

TEST(NumbersGenerator, CountsPerLetterAndRefusesAnExhaustedOne) {
    Generators::SeededRandomSource random(3);
    Generators::BingoNumbersGenerator numbers(random);
    // Despite its name this returns how many numbers the letter has left, not a number to use.
    EXPECT_EQ(numbers.GetNumberForLetter(BingoLetter::N), 15);
    int n = numbers.GenerateUniqueNumberForLetter(BingoLetter::N);
    EXPECT_GE(n, 31);
    EXPECT_LE(n, 45);
    EXPECT_EQ(numbers.GetNumberForLetter(BingoLetter::N), 14);
    // The centre value comes from outside the N range 31 to 45, so asking for it leaves the 14
    // remaining N numbers alone.
    EXPECT_EQ(numbers.GenerateUniqueNumberForCenter(), 76);
    EXPECT_EQ(numbers.GetNumberForLetter(BingoLetter::N), 14);
    // Takes the whole of O. After that the query answers false and a further draw throws, so
    // callers are expected to ask first.
    for (int i = 0; i < 15; ++i) numbers.GenerateUniqueNumberForLetter(BingoLetter::O);
    EXPECT_FALSE(numbers.CanGenerateNumberForLetter(BingoLetter::O));
    EXPECT_EQ(ErrorOf([&] { numbers.GenerateUniqueNumberForLetter(BingoLetter::O); }),
              "All numbers for letter O were already generated");
}

TEST(CardNumbersGenerator, FillsEachColumnFromItsRangeWithTheFreeCentre) {
    // Several seeds are tried because one lucky card could hide a wrong range or a repeated
    // number.
    for (std::uint32_t seed = 1; seed <= 20; ++seed) {
        Generators::SeededRandomSource random(seed);
        auto grid = Generators::BingoCardNumbersGenerator::GenerateRandomBingoCardNumbers(random);
        EXPECT_EQ(grid[2][2], 76);
        std::set<int> numbers;
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 5; ++c) {
                if (r == 2 && c == 2) continue;
                EXPECT_EQ(BingoNumbersRanges::ColumnOf(grid[r][c]), c) << grid[r][c];
                numbers.insert(grid[r][c]);
            }
        // 25 cells less the centre. A number used twice would make the set smaller.
        EXPECT_EQ(numbers.size(), 24u);
    }
}

}  // namespace
