/*
 * Builds each node file's text in memory and writes it with ReplaceFile. NodeConfigText lays out a
 * header, the keyword guide as comment lines, a dashed separator, the standard settings and then
 * one line per answer. INTERNAL, 43LINE and 25EXIT are written with a leading ';' when not chosen,
 * so the sysop can switch them on by hand. The configuration and batch texts use CR LF lines; the
 * start script uses LF, changes into the current directory and execs dh3. The Write functions pair
 * a name helper with its text builder.
 */
#include "setup/node_files.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "common/text_helpers.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

namespace dh3 {
namespace {

// What the sysop reads between the header and the settings; the door passes over every line of it.
constexpr const char* kKeywordGuide[] = {
    ";",
    "; Each line holds one keyword and its value. Keywords may be written in",
    "; any case, but values such as GAP or ON must be in capitals. A line that",
    "; starts with a semicolon or a blank is a comment. When a keyword is given",
    "; twice, the later line counts.",
    ";",
    "; SYSOPFIRST <name>  and  SYSOPLAST <name>",
    ";   Your first and last name, one word each, as the users see them.",
    ";   \"dh3 /S\" logs you in under this name.",
    ";",
    "; BBSNAME <name>",
    ";   The name of your BBS: the rest of the line, blanks included.",
    ";",
    "; MONO",
    ";   No colour on the local screen. Callers still get colour.",
    ";",
    "; BBSTYPE <type>",
    ";   Which drop file your BBS writes for the door:",
    ";     DOOR32             DOOR32.SYS of Mystic, ENiGMA 1/2, Synchronet, WWIV,",
    ";                        Magicka and most BBS packages of today",
    ";     GAP                DOOR.SYS, which nearly every BBS can write (GAP is",
    ";                        the DOS BBS it began with)",
    ";     QUICK, QBBS, RA    DORINFOx.DEF of QuickBBS and Remote Access",
    ";     RBBS               DORINFOx.DEF of RBBS-PC",
    ";     PCB12 and PCB14    PCBOARD.SYS of PCBoard 12 or 14",
    ";     WWIV               chain.txt",
    ";     PHOENIX            INFO.BBS",
    ";     WILDCAT            CALLINFO.BBS",
    ";     SPITFIRE           SFDOORS.DAT",
    ";     GT                 GTUSER.BBS",
    ";",
    "; BBSFILE <path>",
    ";   The full path of that drop file, for example /sbbs/node1/DOOR.SYS.",
    ";   Folders must be written in their exact case; the file name itself",
    ";   is found in any case (door.sys as well as DOOR.SYS). No blanks.",
    ";",
    "; COMPORT <number>",
    ";   The port number 1 to 4, not the word COM1. It counts only with",
    ";   INTERNAL below: the door then opens the serial device itself,",
    ";   1 = /dev/ttyS0, 2 = /dev/ttyS1, 3 = /dev/ttyS2, 4 = /dev/ttyS3.",
    ";   Without INTERNAL the caller is on the door's standard input and",
    ";   output, the way a Linux BBS hands its connection to a door.",
    ";",
    "; LOCKED <rate>",
    ";   With INTERNAL, the serial device runs at this rate instead of the",
    ";   caller's rate from the drop file. 0 = not locked.",
    ";",
    "; CHARSET CP437  or  CHARSET UTF8",
    ";   The characters your callers' terminals take. CP437, the default, is",
    ";   the PC's code page that BBS terminals such as SyncTERM show. With",
    ";   UTF8 the door sends its screens in UTF-8 (boxes and blocks as their",
    ";   Unicode glyphs) and reads UTF-8 keys: for callers in a UTF-8",
    ";   terminal (xterm, a Linux console) whose BBS does not translate.",
    ";",
    "; CONNECTALLOW <address> ...",
    ";   For a BBS that waits for its door to connect to it, as ENiGMA's socket",
    ";   mode does (its door command: dh3 1 --connect 127.0.0.1:{srvPort}). The",
    ";   door connects only to this computer's own addresses (127.0.0.1, ::1)",
    ";   and to the numeric IPv4 or IPv6 addresses named here; each line adds",
    ";   to those of the lines before it. Not needed for 127.0.0.1.",
    ";",
    "; MAXTIME <minutes>",
    ";   The longest visit: a caller gets no more minutes than this, whatever",
    ";   the drop file grants.",
    ";",
    "; STATUS ON  or  STATUS OFF",
    ";   The status line on the bottom row of the local screen.",
    ";",
    "; STATFORE <color>    status line foreground, 15 when not given",
    "; STATBACK <color>    status line background, 1 when not given",
    "; FOREGROUND <color>  the door's text colour, 7 when not given",
    "; BACKGROUND <color>  the door's background colour, 0 when not given",
    ";",
    "; 43LINE  and  25EXIT",
    ";   43LINE puts the local screen in 43/50-line mode (50 rows when your",
    ";   terminal has them, else 43); 25EXIT goes back to 25 lines when the",
    ";   door ends. Comment both out for the normal 25 lines.",
    ";",
    "; ENDCHAT <text>",
    ";   The line both sides see when you leave chat with the caller.",
    ";",
    "; REMAPFORE <color1> <color2>",
    ";   Shows text colour color1 as color2, to the caller and on the local",
    ";   screen. Example: REMAPFORE 14 15 makes every yellow white.",
    ";      0 Black        4 Red            8 Dark Grey      12 Light Red",
    ";      1 Blue         5 Magenta        9 Light Blue     13 Light Magenta",
    ";      2 Green        6 Brown         10 Light Green    14 Yellow",
    ";      3 Cyan         7 Light Grey    11 Light Cyan     15 White",
    ";",
    "; REMAPBACK <color1> <color2>",
    ";   The same for the background colours 0 to 7 of the table above.",
    ";",
};

// The settings every configuration starts with.
constexpr const char* kStandardSettings[] = {
    "STATUS ON", "STATBACK 1", "STATFORE 15", "FOREGROUND 7", "BACKGROUND 0", "ENDCHAT Thanks for chatting!",
};

// Every line gets CR LF, so the configuration and batch file keep DOS line endings on Linux too.
void AddLine(std::string& text, std::string_view line) {
    text += line;
    text += "\r\n";
}

// Views the string's bytes without copying. The view lasts only as long as text; each Write call
// passes a temporary that lives until ReplaceFile returns, since temporaries last to the end of
// the full expression.
std::span<const std::uint8_t> Bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

// Splits at the last '/': "/sbbs/node1/door.sys" becomes "/sbbs/node1/DOOR.SYS", while
// "c:\bbs\door.sys" has no slash and becomes "C:\BBS\DOOR.SYS". A path ending in '/' keeps an
// empty name, so it stays as typed.
std::string BbsFileAsWritten(std::string_view typed) {
    const std::size_t slash = typed.rfind('/');
    if (slash == std::string_view::npos) return UpperCase(typed);
    return std::string(typed.substr(0, slash + 1)) + UpperCase(typed.substr(slash + 1));
}

// DH3, then the decimal node number, then an extension: node 3 gives DH33.CFG, and the two helpers
// below differ only in the extension.
std::string NodeConfigName(int node) {
    return "DH3" + std::to_string(node) + ".CFG";
}
std::string SampleBatchName(int node) {
    return "DH3" + std::to_string(node) + ".BAT";
}
std::string StartScriptName(int node) {
    return "DH3" + std::to_string(node) + ".sh";
}

// Lines kept from the older file go last, so by the guide's rule that the later line counts, a
// keyword repeated there wins over the one written above it.
std::string NodeConfigText(int node, const NodeAnswers& answers) {
    const std::string n = std::to_string(node);
    std::string text;
    AddLine(text, "DH3" + n + ".CFG - Node " + n);
    AddLine(text, ";");
    AddLine(text, ";DH3 Door Control file, created by dh3init.");
    AddLine(text, ";Modify to your needs.");
    AddLine(text, ";" + std::string(56, '-'));
    for (const char* line : kKeywordGuide) AddLine(text, line);
    AddLine(text, std::string(77, '-'));
    for (const char* line : kStandardSettings) AddLine(text, line);
    // BbsTypeChoiceFor turns the stored type number back into the word written after BBSTYPE.
    AddLine(text, std::string("BBSTYPE ") + BbsTypeChoiceFor(answers.BbsType).Word);
    AddLine(text, "BBSFILE " + BbsFileAsWritten(answers.BbsFile));
    AddLine(text, "COMPORT " + std::to_string(answers.ComPort));
    AddLine(text, ";");
    // The two comment lines and the arrow point at the INTERNAL line, which is active only for
    // kCommSerialPort; any other comm choice writes it as ";INTERNAL".
    if (answers.CommRoutines == kCommSerialPort) {
        AddLine(text, "; You are using DH3's Internal Direct Comm Routines");
        AddLine(text, "; To switch over to fossil comment the line below.");
    } else {
        AddLine(text, "; You are using a fossil driver, to use the internal comm routines");
        AddLine(text, "; in BBS DH3 uncomment the line below.");
    }
    AddLine(text, "; ||");
    AddLine(text, "; ||");
    AddLine(text, "; \\/");
    AddLine(text, answers.CommRoutines == kCommSerialPort ? "INTERNAL" : ";INTERNAL");
    AddLine(text, ";");
    AddLine(text, "LOCKED " + std::to_string(answers.LockedBaud));
    AddLine(text, "BBSNAME " + answers.BbsName);
    AddLine(text, "SYSOPFIRST " + answers.SysopFirst);
    AddLine(text, "SYSOPLAST " + answers.SysopLast);
    // 43LINE and 25EXIT are switched on or commented out together, both following the one LineMode
    // answer.
    const bool tall = answers.LineMode == kLineModeTall;
    AddLine(text, tall ? "43LINE" : ";43LINE");
    AddLine(text, tall ? "25EXIT" : ";25EXIT");
    AddLine(text, "MAXTIME " + std::to_string(answers.MaxTime));
    // The block appears only when there are kept lines, so a fresh configuration has no empty
    // heading.
    if (!answers.OtherSettings.empty()) {
        AddLine(text, ";");
        AddLine(text, "; Your own settings, kept from the file before:");
        for (const std::string& line : answers.OtherSettings) AddLine(text, line);
    }
    return text;
}

std::string SampleBatchText(int node) {
    std::string text;
    AddLine(text, "@ECHO OFF");
    AddLine(text, "ECHO !! Example Batch File !!");
    AddLine(text, "ECHO -------------------------------");
    AddLine(text, "ECHO -------------------------------");
    AddLine(text, "CD\\DH3");
    AddLine(text, "DH3 " + std::to_string(node));
    AddLine(text, "CD\\");
    return text;
}

// The directory and the program are quoted for the shell. "|| exit 1" stops the script when the
// directory cannot be entered. exec replaces the shell with the door, so whatever the BBS appends
// reaches it through "$@" after the node number.
std::string StartScriptText(int node, std::string_view gameDirectory, std::string_view doorProgram) {
    const std::string n = std::to_string(node);
    std::string text = "#!/bin/sh\n";
    text += "# Starts Dustharrow ]I[ on node " + n + ". Give this script to your BBS as the node's door\n";
    text += "# command, with the caller on standard input and output; what the BBS adds to the\n";
    text += "# command goes to the door behind the node number.\n";
    text += "cd " + ShellQuoted(gameDirectory) + " || exit 1\n";
    text += "exec " + ShellQuoted(doorProgram) + " " + n + " \"$@\"\n";
    return text;
}

// /proc/self/exe names the running program on Linux: for /usr/local/bin/dh3init the result is
// /usr/local/bin/dh3. When the link cannot be read, the bare "dh3" is returned and the shell's
// PATH decides.
std::string DoorProgramPath() {
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return "dh3";
    return (program.parent_path() / "dh3").string();
}

// A view of the static table, valid for the program's whole life.
std::span<const char* const> StandardSettings() {
    return kStandardSettings;
}

void WriteNodeConfig(int node, const NodeAnswers& answers) {
    ReplaceFile(NodeConfigName(node), Bytes(NodeConfigText(node, answers)));
}

void WriteSampleBatch(int node) {
    ReplaceFile(SampleBatchName(node), Bytes(SampleBatchText(node)));
}

// The current directory is written into the script as the game directory, so this must run there.
// Afterwards the mode is set from 0775 through ModeUnderUmask, and a failing chmod is thrown as a
// run-time error naming the script.
void WriteStartScript(int node) {
    const std::string script = StartScriptName(node);
    ReplaceFile(script,
                Bytes(StartScriptText(node, std::filesystem::current_path().string(), DoorProgramPath())));
    if (::chmod(script.c_str(), ModeUnderUmask(0775)) != 0)
        ThrowRunTimeError(RunTimeErrorFromErrno(errno, kAccessDenied), script);
}

}  // namespace dh3
