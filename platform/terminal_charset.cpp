#include "platform/terminal_charset.h"

#include <langinfo.h>

#include <cctype>
#include <clocale>
#include <cstdlib>
#include <string>
#include <string_view>

namespace dh3 {
namespace {

// "UTF-8", "utf8", "UTF8" and the like.
bool NamesUtf8(std::string_view charset) {
    std::string letters;
    for (unsigned char c : charset) {
        if (c != '-' && c != '_') letters += static_cast<char>(std::tolower(c));
    }
    return letters == "utf8";
}

bool ChoosesNoCharset(std::string_view locale) {
    return locale.empty() || locale == "C" || locale == "POSIX";
}

// The locale the environment names for characters: the first of LC_ALL, LC_CTYPE and LANG that is set.
std::string NamedLocale() {
    for (const char* variable : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') return value;
    }
    return "";
}

// A locale's name is language_TERRITORY.charset@modifier; the charset part, empty when it has none.
std::string_view CharsetOfName(std::string_view locale) {
    const std::size_t dot = locale.find('.');
    if (dot == std::string_view::npos) return {};
    const std::string_view charset = locale.substr(dot + 1);
    return charset.substr(0, charset.find('@'));
}

}  // namespace

bool LocaleTakesUtf8() {
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    const char* chosen = std::setlocale(LC_CTYPE, "");
    bool utf8 = false;
    if (chosen != nullptr) {
        utf8 = NamesUtf8(nl_langinfo(CODESET)) || ChoosesNoCharset(chosen);
    } else {
        const std::string named = NamedLocale();
        const std::string_view charset = CharsetOfName(named);
        utf8 = ChoosesNoCharset(named) || charset.empty() || NamesUtf8(charset);
    }
    std::setlocale(LC_CTYPE, before.c_str());
    return utf8;
}

}  // namespace dh3
