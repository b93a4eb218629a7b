// Every drop-file reader: the first byte picks the format from the door's table, the rest is the
// file. The file is read as the door reads it: a text file of fewer lines than the format needs is
// refused before its reader sees it, and a run-time error naming the file is the door's report of
// one it cannot read.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "door/drop_file_formats.h"
#include "platform/run_time_error.h"
#include "platform/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace dh3;
    if (size == 0) return 0;
    const auto formats = DropFileFormats();
    const DropFileFormat& format = formats[data[0] % formats.size()];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (static_cast<int>(SplitTextLines(bytes).size()) < format.LinesNeeded) return 0;
    static const std::string fileName = "DROPFILE";
    // A logon time near midnight, where GT-Power's time left wraps.
    const LocalTime now{2026, 12, 13, 0, 23, 58, 30, 50};
    try {
        DropFileFields fields = format.Read(bytes, DropFileContext{"1", fileName, now});
        if (fields.FirstName.size() > 30 || fields.LastName.size() > 30) __builtin_trap();
    } catch (const RunTimeError&) {
    }
    return 0;
}
