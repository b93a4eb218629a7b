#pragma once
// Mirrors the virtual text screen on a real terminal: CP437 as Unicode glyphs in UTF-8 (or as its
// own bytes, for a terminal that shows the code page), the 16 PC colours (exact VGA colours where
// the terminal takes 24-bit colour), only changed cells redrawn, all of a frame in one write. The screen sits
// at the top left; a smaller terminal shows what fits.

#include <memory>
#include <string>
#include <vector>

#include "platform/text_screen.h"

namespace dh3 {

class TerminalPresenter {
  public:
    // A presenter on the descriptor when it is a terminal, else nullptr.
    static std::unique_ptr<TerminalPresenter> OpenIfTerminal(int fd);
    ~TerminalPresenter();

    void Present(const TextScreen& screen);
    void Beep();
    // Leaves the terminal as it was found: colours reset, cursor shown below the picture.
    void Restore();
    // What to tell the sysop when the terminal was too small to show everything, else empty.
    std::string SizeAdvice() const;
    int TerminalRows() const { return options_.visibleRows; }
    // For a terminal that shows code page 437 itself: the screen's bytes go out as they are (one
    // that a terminal would act on as a blank) instead of their glyphs in UTF-8.
    void SendCodePageBytes();

    // The bytes that draw the cells of `now` that differ from `before` (exposed for tests).
    struct Options {
        int visibleRows = 25;
        int visibleColumns = 80;
        bool trueColor = false;
        bool utf8 = true;  // glyphs in UTF-8, else the code page's bytes
    };
    static std::string Frame(const std::vector<Cell>& before, const TextScreen& now, const Options& options);

  private:
    explicit TerminalPresenter(int fd);
    void QuerySize();
    void Emit(const std::string& bytes);

    int fd_;
    Options options_;
    std::vector<Cell> shown_;
    int shownRows_ = 0;
    int shownCursorColumn_ = 0, shownCursorRow_ = 0;
    bool shownCursorVisible_ = false;
    bool restored_ = false;
    bool tooSmall_ = false;
    int neededRows_ = 25;
};

}  // namespace dh3
