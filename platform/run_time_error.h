#pragma once
// The two ways a program ends from deep inside: a run-time I/O error (its number becomes the exit
// code) and an orderly end with an exit code. Both unwind to the program's main, which runs the
// exit path and restores the terminal.

#include <stdexcept>
#include <string>

namespace dh3 {

// Turbo-Pascal-like error numbers.
enum RunTimeErrorCode : int {
    kFileNotFound = 2,
    kPathNotFound = 3,
    kTooManyOpenFiles = 4,
    kAccessDenied = 5,
    kDiskReadError = 100,
    kDiskWriteError = 101,
    kInvalidNumericFormat = 106,
    kRangeCheckError = 201,
    kUnexpectedError = 217,  // an exception nothing else caught
};

class RunTimeError : public std::runtime_error {
  public:
    RunTimeError(int code, std::string fileName);
    int Code() const { return code_; }
    const std::string& FileName() const { return fileName_; }

  private:
    int code_;
    std::string fileName_;
};

// "Runtime error 100: disk read error (DH3USER.DAT)"
std::string RunTimeErrorMessage(int code, const std::string& fileName);
std::string RunTimeErrorMeaning(int code);

// The error number for an errno of a failed open; other failures take the fallback.
int RunTimeErrorFromErrno(int errnoValue, int fallback);

[[noreturn]] void ThrowRunTimeError(int code, const std::string& fileName);

// Thrown to end the program with an exit code.
struct ProgramExit {
    int code = 0;
};

[[noreturn]] void EndProgram(int code);

}  // namespace dh3
