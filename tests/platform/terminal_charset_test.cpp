#include "platform/terminal_charset.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>

namespace dh3 {
namespace {

const char* const kLocaleVariables[] = {"LC_ALL", "LC_CTYPE", "LANG"};

// The locale variables as a case sets them, and as they were again afterwards.
class LocaleVariables {
  public:
    LocaleVariables() {
        for (const char* name : kLocaleVariables) {
            const char* value = std::getenv(name);
            if (value != nullptr) saved_[name] = value;
        }
    }
    ~LocaleVariables() {
        for (const char* name : kLocaleVariables) {
            auto found = saved_.find(name);
            if (found == saved_.end()) {
                ::unsetenv(name);
            } else {
                ::setenv(name, found->second.c_str(), 1);
            }
        }
    }
    void Set(const std::map<std::string, std::string>& variables) {
        for (const char* name : kLocaleVariables) ::unsetenv(name);
        for (const auto& [name, value] : variables) ::setenv(name.c_str(), value.c_str(), 1);
    }

  private:
    std::map<std::string, std::string> saved_;
};

TEST(TerminalCharset, TheLocaleSaysWhetherTheTerminalTakesUtf8) {
    struct Case {
        std::map<std::string, std::string> variables;
        bool utf8;
    };
    const Case cases[] = {
        {{{"LANG", "C.UTF-8"}}, true},
        {{{"LC_CTYPE", "C.utf8"}}, true},
        // No character set chosen: a terminal of today takes UTF-8.
        {{}, true},
        {{{"LANG", "C"}}, true},
        {{{"LC_ALL", "POSIX"}}, true},
        // A locale that is not installed, judged by its name.
        {{{"LANG", "xx_XX.UTF-8"}}, true},
        {{{"LANG", "xx_XX"}}, true},
        {{{"LANG", "xx_XX.ISO-8859-1"}}, false},
        {{{"LC_CTYPE", "C.CP437"}}, false},
        {{{"LC_CTYPE", "C.IBM437@euro"}}, false},
        // LC_ALL comes before LC_CTYPE, which comes before LANG.
        {{{"LC_ALL", "C.UTF-8"}, {"LC_CTYPE", "C.CP437"}}, true},
        {{{"LC_ALL", "xx_XX.CP437"}, {"LANG", "C.UTF-8"}}, false},
        {{{"LC_CTYPE", "C.CP437"}, {"LANG", "C.UTF-8"}}, false},
    };
    LocaleVariables variables;
    const std::string before = std::setlocale(LC_CTYPE, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.variables));
        variables.Set(c.variables);
        EXPECT_EQ(LocaleTakesUtf8(), c.utf8);
        EXPECT_EQ(std::setlocale(LC_CTYPE, nullptr), before);  // the program's locale is as it was
    }
}

}  // namespace
}  // namespace dh3
