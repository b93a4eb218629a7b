#pragma once
// Which characters the terminal of this process takes, as its locale says.

namespace dh3 {

// Whether the terminal takes UTF-8: yes when the locale (LC_ALL, LC_CTYPE, LANG) is a UTF-8 one,
// and when it chooses no character set (C, POSIX, nothing set); no when it names another one. A
// locale that is not installed is judged by its name ("de_DE.UTF-8", "en_US.ISO-8859-1"). The
// program's own locale is left as it was.
bool LocaleTakesUtf8();

}  // namespace dh3
