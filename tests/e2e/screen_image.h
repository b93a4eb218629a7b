#pragma once
// A copy of an emulated screen's cells, kept after the program has gone on or ended, and the
// comparison of two screens cell by cell.

#include <string>
#include <vector>

#include "tests/e2e/vterm_screen.h"

namespace dh3::e2e {

class ScreenImage {
  public:
    static ScreenImage Capture(const VtermScreen& screen);

    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    const std::string& CharacterAt(int column, int row) const;
    CellColours ColoursAt(int column, int row) const;
    std::string Row(int row) const;  // trailing blanks removed
    std::string Dump() const;

  private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<std::string> characters_;
    std::vector<CellColours> colours_;
};

// The first cell of the area from the top left (columns 1 to `columns`, rows 1 to `rows`) whose
// character or background differ, or whose foreground differs under a character other than a
// blank (a blank shows no foreground); described for a failure message, empty when none differs.
std::string FirstDifference(const ScreenImage& expected, const ScreenImage& actual, int columns, int rows);

}  // namespace dh3::e2e
