// The pass tables of the Mimaki Q-command printers: the number of passes for
// a print-mode row (chosen by the RIP's print mode) and a quality column
// (low, medium, high). Table A serves printers with 4 inks, table B those with
// 5 to 8 inks.
//
// Entries are kept as the printers' mode tables list them: most as 1000 plus
// the pass count, a few as the bare count. The pass count is the entry modulo
// 1000.
#pragma once

#include <array>
#include <span>

namespace kvx::mimaki {

using PassTableRow = std::array<int, 3>;

inline constexpr std::array<PassTableRow, 9> kPassTableA = {{
    {1004, 1008, 1016},
    {1010, 1020, 1040},
    {1006, 1012, 1024},
    {1006, 1012, 1024},
    {1004, 1008, 1016},
    {1006, 1012, 1024},
    {1008, 1016, 1032},
    {8, 16, 32},
    {2, 1004, 1008},
}};

inline constexpr std::array<PassTableRow, 10> kPassTableB = {{
    {1008, 1016, 1032},
    {1010, 1020, 1040},
    {1012, 1024, 1048},
    {1006, 1012, 1024},
    {1008, 1016, 1032},
    {1012, 1024, 1048},
    {1016, 1032, 1064},
    {16, 32, 64},
    {8, 1016, 1032},
    {16, 32, 64},
}};

// The pass count at row and column of table, or -1 when either lies outside
// the table.
constexpr int PassCount(std::span<const PassTableRow> table, int row, int column) {
  if (row < 0 || static_cast<std::size_t>(row) >= table.size()) return -1;
  if (column < 0 || static_cast<std::size_t>(column) >= PassTableRow{}.size()) return -1;
  return table[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] % 1000;
}

}  // namespace kvx::mimaki
