#pragma once
// An independent terminal emulator (libvterm) that the end-to-end tests feed with a program's
// output, so they read the screen a sysop would see: text, colours and the cursor. Rows and
// columns count from 1, as on the door's own screen.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct VTerm;
struct VTermScreen;

namespace dh3::e2e {

// The colours of a cell as indexes of the terminal's 16-colour palette. A bold default or palette
// colour 0-7 counts as its bright twin (8-15), the way a PC screen shows bold text; the default
// colours count as light grey (7) on black (0).
struct CellColours {
    int foreground = 7;
    int background = 0;
    bool operator==(const CellColours&) const = default;
};

class VtermScreen {
  public:
    VtermScreen(int rows, int columns);
    ~VtermScreen();
    VtermScreen(const VtermScreen&) = delete;
    VtermScreen& operator=(const VtermScreen&) = delete;

    // Bytes as the terminal receives them (UTF-8 text and escape sequences).
    void Feed(std::string_view bytes);
    // What the terminal answered (cursor position reports and the like) since the last call.
    std::string TakeReplies();

    int Rows() const { return rows_; }
    int Columns() const { return columns_; }
    // The row's text in UTF-8 with trailing blanks removed.
    std::string Row(int row) const;
    // The row's text in UTF-8, every column included.
    std::string FullRow(int row) const;
    // The character of one cell in UTF-8 (a blank for an empty cell).
    std::string CharacterAt(int column, int row) const;
    // The characters of `length` cells from the column on.
    std::string Text(int column, int row, int length) const;
    CellColours ColoursAt(int column, int row) const;
    // The text occurs on the screen, within a row or running on over the end of a row.
    bool Contains(std::string_view text) const;
    bool CursorVisible() const { return cursorVisible_; }
    // The rows that scrolled off the top, oldest first, as a terminal keeps them in its history.
    const std::vector<std::string>& ScrolledOff() const { return scrolledOff_; }
    // Every row, numbered, for failure messages; rows that scrolled off the top come first.
    std::string Dump() const;

  private:
    static int OnTermProperty(int property, void* value, void* user);
    static int OnScrollOff(int columns, const void* cells, void* user);

    int rows_;
    int columns_;
    VTerm* terminal_;
    VTermScreen* screen_;
    std::string replies_;
    bool cursorVisible_ = true;
    std::vector<std::string> scrolledOff_;
};

// Appends the code point in UTF-8.
void AppendUtf8(std::string& out, std::uint32_t codePoint);

}  // namespace dh3::e2e
