/*
 * Waits for Y or N in either case, echoes the answer as a word and returns whether it was yes.
 */
#include "game/yes_no.h"

#include "common/text_helpers.h"
#include "door/terminal_input.h"
#include "door/terminal_output.h"

namespace dh3 {

bool ReadYesNo() {
    char key;
    do {
        key = UpCase(static_cast<char>(DoorReadKey()));
    } while (key != 'Y' && key != 'N');
    DoorSetColor(9);
    DoorWriteLn(key == 'Y' ? "Yes" : "No");
    return key == 'Y';
}

}  // namespace dh3
