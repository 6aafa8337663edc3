/*
 * Turns the five column lists of a dealt record into a row-first grid. Columns are taken one at a
 * time: the length, then each number's range and uniqueness are checked, and only then is the
 * column written. The first fault ends the read.
 */
#include "client/core/rules/models/CardNumbersRecord.h"

#include <array>
#include <vector>

#include "client/core/rules/models/BingoNumbersRanges.h"
#include "client/match/GameDefines.h"

namespace Tarsel::Code::Infrastructure::Models {

std::optional<NumberGrid> CardNumbersRecord::ToGrid(const PacketBingoDataInfo& record, std::string* why) {
    const std::array<const std::vector<int>*, 5> columns{&record.B, &record.I, &record.N, &record.G, &record.O};
    static constexpr const char* names[] = {"B", "I", "N", "G", "O"};
    auto refuse = [&](std::string reason) -> std::optional<NumberGrid> {
        if (why) *why = std::move(reason);
        return std::nullopt;
    };

    NumberGrid grid{};
    for (int column = 0; column < 5; ++column) {
        const auto& numbers = *columns[column];
        // N has one number fewer, as its middle cell is the centre value.
        std::size_t expected = column == 2 ? 4 : 5;
        if (numbers.size() != expected)
            return refuse(std::string("column ") + names[column] + " holds " + std::to_string(numbers.size()) +
                          " numbers, expected " + std::to_string(expected));
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            int number = numbers[i];
            // 31 gives (31 - 1) / 15 = 2, the N column; values outside 1..75 give -1, which
            // matches no column.
            if (BingoNumbersRanges::ColumnOf(number) != column)
                return refuse(std::string("number ") + std::to_string(number) + " is outside column " + names[column]);
            // Looking within one column is enough, because the ranges of two columns do not
            // overlap.
            for (std::size_t j = 0; j < i; ++j)
                if (numbers[j] == number)
                    return refuse(std::string("number ") + std::to_string(number) + " appears twice in column " +
                                  names[column]);
        }
        // k moves on only when a number is taken: in N, row 3 takes numbers[2].
        for (int row = 0, k = 0; row < 5; ++row) {
            if (column == 2 && row == 2) {
                grid[row][column] = GameDefines::centerNumber;
                continue;
            }
            grid[row][column] = numbers[k++];
        }
    }
    return grid;
}

}  // namespace Tarsel::Code::Infrastructure::Models
