/*
 * Keeps one process-wide console, made on first use and replaced whole by ResetConsole, and sends
 * all local output through its virtual screen. An attached presenter and a mirror both receive the
 * screen and its beeps; without a presenter, local text is also printed as UTF-8 on standard
 * output or standard error.
 */
#include "platform/local_console.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/cp437.h"
#include "platform/raw_terminal.h"

namespace dh3 {
namespace {
LocalConsole* console = nullptr;
}  // namespace

LocalConsole& Console() {
    if (console == nullptr) ResetConsole();
    return *console;
}

void ResetConsole() {
    delete console;
    console = new LocalConsole;
    // The lambda reads the global each time, so a beep reaches whatever presenter and mirror are
    // attached at that moment.
    console->Screen.SetBeepHandler([] {
        if (console->Presenter) console->Presenter->Beep();
        if (console->Mirror) console->Mirror->Beep();
    });
}

void PresentConsole() {
    LocalConsole& local = Console();
    if (local.Presenter) local.Presenter->Present(local.Screen);
    if (local.Mirror) local.Mirror->Present(local.Screen);
}

void AttachLocalTerminal() {
    LocalConsole& local = Console();
    if (!local.Presenter) local.Presenter = TerminalPresenter::OpenIfTerminal(STDOUT_FILENO);
    AttachStandardInputKeyboard();
}

void AttachStandardInputKeyboard() {
    EnterRawMode(STDIN_FILENO);
    Console().Keyboard.SetSource(std::make_unique<TerminalKeySource>(STDIN_FILENO));
}

void DetachLocalTerminal() {
    LocalConsole& local = Console();
    std::string advice;
    // The final screen is shown and the advice taken before the terminal mode is restored; the
    // advice is printed afterwards, on the restored terminal.
    if (local.Presenter) {
        local.Presenter->Present(local.Screen);
        local.Presenter->Restore();
        advice = local.Presenter->SizeAdvice();
    }
    RestoreTerminalMode();
    if (!advice.empty()) std::fprintf(stderr, "%s\n", advice.c_str());
}

int LocalDisplayRowsFor43Line() {
    LocalConsole& local = Console();
    if (!local.Presenter) return 50;
    int rows = local.Presenter->TerminalRows();
    // A 47-row terminal gives 43; a 30-row one gives 25.
    return rows >= 50 ? 50 : rows >= 43 ? 43 : 25;
}

void LocalWrite(std::string_view text) {
    LocalConsole& local = Console();
    local.Screen.Write(text);
    if (!local.Presenter) {
        // Line ends stay line ends; every other byte is shown as its glyph.
        std::string utf8;
        // A CR is dropped and an LF kept, so "A\r\n" prints A and one newline.
        for (unsigned char c : text) {
            if (c == '\n') utf8 += '\n';
            if (c != '\r' && c != '\n') AppendUtf8(utf8, Cp437ToUnicode(c));
        }
        std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    }
}

void LocalNotice(std::string_view line) {
    LocalConsole& local = Console();
    local.Screen.Write(line);
    local.Screen.Write("\r\n");
    if (!local.Presenter) {
        std::string text = Cp437ToUtf8(line) + "\n";
        std::fwrite(text.data(), 1, text.size(), stderr);
        std::fflush(stderr);
    }
}

}  // namespace dh3
