/*
 * Maps BBS type numbers to the offered drop-file formats and back, and checks a drop-file path and
 * a sysop name against what the door can read.
 */
#include "setup/node_answers.h"

namespace dh3 {

const DropFileFormat& BbsTypeChoiceFor(int type) {
    const DropFileFormat* format = OfferedDropFileFormat(type);
    // A number not offered, such as 0, gives the format offered under the default BbsType 1.
    return format != nullptr ? *format : *OfferedDropFileFormat(NodeAnswers().BbsType);
}

int BbsTypeNumberOf(std::string_view word) {
    const DropFileFormat* named = DropFileFormatNamed(word);
    if (named == nullptr) return 0;
    // A format not offered itself borrows the number of an offered format with the same Code, else
    // 0.
    if (named->Offer.Number > 0) return named->Offer.Number;
    const DropFileFormat* sameFile = DropFileFormatWithCode(named->Code);
    return sameFile != nullptr && sameFile->Offer.Number > 0 ? sameFile->Offer.Number : 0;
}

const char* BbsFileRefusal(std::string_view path) {
    if (path.empty())
        return "The door needs the full path of the drop file, for example /sbbs/node1/DOOR.SYS.";
    if (path.find(' ') != std::string_view::npos)
        return "No blanks, please: the door reads the path only up to the first blank.";
    // Runs after the empty check, so front() has a character to read.
    if (path.front() != '/')
        return "A full path, please, starting with /: the door runs in the game directory.";
    // More than 50 characters is refused.
    if (path.size() > static_cast<std::size_t>(kBbsFileLength)) return "The path is too long.";
    return nullptr;
}

const char* SysopNameRefusal(std::string_view name) {
    if (name.find(' ') != std::string_view::npos)
        return "One word, please: the door reads the name only up to the first blank.";
    if (name.size() > static_cast<std::size_t>(kSysopNameLength)) return "The name is too long.";
    return nullptr;
}

}  // namespace dh3
