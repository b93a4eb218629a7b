/*
 * Turns error numbers into the text that RunTimeError carries, maps the errno of a failed open
 * onto those numbers, and throws both kinds of program end.
 */
#include "platform/run_time_error.h"

#include <cerrno>

namespace dh3 {

RunTimeError::RunTimeError(int code, std::string fileName)
    : std::runtime_error(RunTimeErrorMessage(code, fileName)), code_(code), fileName_(std::move(fileName)) {}

std::string RunTimeErrorMeaning(int code) {
    switch (code) {
        case kFileNotFound:
            return "file not found";
        case kPathNotFound:
            return "path not found";
        case kTooManyOpenFiles:
            return "too many open files";
        case kAccessDenied:
            return "file access denied";
        case kDiskReadError:
            return "disk read error";
        case kDiskWriteError:
            return "disk write error";
        case kInvalidNumericFormat:
            return "invalid numeric format";
        case kRangeCheckError:
            return "range check error";
        case kUnexpectedError:
            return "unexpected error";
        // A number without its own text, such as an unmapped fallback, reads as a general I/O
        // error.
        default:
            return "I/O error";
    }
}

std::string RunTimeErrorMessage(int code, const std::string& fileName) {
    std::string message = "Runtime error " + std::to_string(code) + ": " + RunTimeErrorMeaning(code);
    // An empty file name leaves out the parenthesis.
    if (!fileName.empty()) message += " (" + fileName + ")";
    return message;
}

int RunTimeErrorFromErrno(int errnoValue, int fallback) {
    switch (errnoValue) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EROFS:
        case EISDIR:
            return kAccessDenied;
        default:
            // RecordFile passes kAccessDenied as the fallback in each of its calls.
            return fallback;
    }
}

void ThrowRunTimeError(int code, const std::string& fileName) {
    throw RunTimeError(code, fileName);
}

void EndProgram(int code) {
    // ProgramExit does not derive from std::exception, so a catch of std::exception does not stop
    // it.
    throw ProgramExit{code};
}

}  // namespace dh3
