/*
 * Frames the conversation between a visit and its monitor and packs the payloads. EncodeMessage
 * and MessageReader wrap and cut messages. The VisitInfo pair turns a visit's details into
 * newline-separated text and back. ScreenUpdate and ApplyScreenUpdate carry the door's local
 * screen as runs of changed cells. The sender's ScreenCopy records what it has already sent, so
 * each payload describes only the change since the previous one and must be applied in the order
 * it was made. Every multi-byte number is little-endian.
 */
#include "door/monitor_protocol.h"

#include <charconv>

namespace dh3 {
namespace {

// The largest message: a whole 50-row screen and its headers fit many times over.
constexpr std::uint32_t kLongestPayload = 64 * 1024;
// Unchanged cells between two changed ones that are sent anyway, since a new run's header costs as
// much as two cells.
constexpr int kLongestGap = 2;

// Writes the low `bytes` bytes of value, least significant first: 300 in 2 bytes gives 0x2C then
// 0x01.
void AppendNumber(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// Reads a little-endian number of `length` bytes starting at `at`, the inverse of AppendNumber; no
// bound is checked here, so callers make sure those bytes exist first.
std::uint32_t NumberAt(std::string_view bytes, std::size_t at, int length) {
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Accepts only text that is wholly a number; empty text or trailing characters give -1. from_chars
// also takes a leading minus, so callers reject every negative result.
int ParseInt(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

// Node 2 gives DH32.MON.
std::string MonitorSocketName(int node) {
    return "DH3" + std::to_string(node) + ".MON";
}

// A kKeys message with a 2-byte payload starts with 'K' and then 02 00 00 00.
std::string EncodeMessage(MonitorMessage type, std::string_view payload) {
    std::string out(1, static_cast<char>(type));
    AppendNumber(out, static_cast<std::uint32_t>(payload.size()), 4);
    out.append(payload);
    return out;
}

bool MessageReader::Next(MonitorMessage& type, std::string& payload) {
    // Five bytes are the header; until they and the whole payload have arrived, the bytes stay
    // buffered for later Feed calls.
    if (broken_ || buffer_.size() < 5) return false;
    std::uint32_t length = NumberAt(buffer_, 1, 4);
    // An oversized length can't be skipped over, so the reader stops for good; the buffered bytes
    // are kept but never read again.
    if (length > kLongestPayload) {
        broken_ = true;
        return false;
    }
    if (buffer_.size() < 5 + length) return false;
    type = static_cast<MonitorMessage>(buffer_[0]);
    payload = buffer_.substr(5, length);
    // Drops the message just returned so the next call starts at the following header.
    buffer_.erase(0, 5 + length);
    return true;
}

// One field a line: node, caller, minutes left, watcher. Names come from drop-file lines, which
// never hold a line end.
std::string EncodeVisitInfo(const VisitInfo& info) {
    return std::to_string(info.node) + "\n" + info.caller + "\n" + std::to_string(info.minutesLeft) + "\n" +
           info.watcher;
}

// Only the first three line ends split the payload; the watcher is the rest of it. "3\nBob\n-2\n"
// gives node 3, caller Bob, -2 minutes and no watcher.
std::optional<VisitInfo> DecodeVisitInfo(std::string_view payload) {
    std::string_view fields[4];
    for (int i = 0; i < 3; ++i) {
        std::size_t end = payload.find('\n');
        if (end == std::string_view::npos) return std::nullopt;
        fields[i] = payload.substr(0, end);
        payload.remove_prefix(end + 1);
    }
    fields[3] = payload;
    VisitInfo info{ParseInt(fields[0]), std::string(fields[1]), 0, std::string(fields[3])};
    if (info.node < 0 || fields[2].empty()) return std::nullopt;
    // Minutes left may be negative. The sign is stripped so that ParseInt's negative result still
    // marks a bad number: "-" alone and "--2" are both rejected.
    int sign = fields[2][0] == '-' ? -1 : 1;
    int minutes = ParseInt(sign < 0 ? fields[2].substr(1) : fields[2]);
    if (minutes < 0) return std::nullopt;
    info.minutesLeft = sign * minutes;
    return info;
}

// Payload: rows, cursor column, cursor row, cursor shown (a byte each), then runs of cells: the
// index of the first (row-major from 0, 2 bytes), the count (2 bytes), and character and attribute
// of each cell.
std::optional<std::string> ScreenUpdate(ScreenCopy& copy, const TextScreen& screen) {
    const int rows = screen.Rows();
    const int total = rows * TextScreen::kColumns;
    // The first call (rows 0) or a change of row count resends the whole screen.
    if (copy.rows != rows) {
        copy.rows = rows;
        copy.cells.assign(static_cast<std::size_t>(total), Cell{0, 0xFF});  // never shown: all differ
    }
    std::string runs;
    for (int index = 0; index < total;) {
        auto cellAt = [&screen](int i) {
            return screen.CellAt(i % TextScreen::kColumns + 1, i / TextScreen::kColumns + 1);
        };
        auto changed = [&](int i) { return copy.cells[static_cast<std::size_t>(i)] != cellAt(i); };
        if (!changed(index)) {
            ++index;
            continue;
        }
        int end = index + 1;  // one past the run's last cell
        // Bridges at most kLongestGap unchanged cells. With changes at 10, 11 and 14, cells 12 and
        // 13 are sent too and the run is 10..14. A change at 18 lies three unchanged cells further
        // on and starts a new run.
        for (int look = end; look < total && look - end <= kLongestGap; ++look) {
            if (changed(look)) end = look + 1;
        }
        // Run header: first index and count, 2 bytes each; each sent cell is stored in the copy as
        // it goes.
        AppendNumber(runs, static_cast<std::uint32_t>(index), 2);
        AppendNumber(runs, static_cast<std::uint32_t>(end - index), 2);
        for (int i = index; i < end; ++i) {
            Cell cell = cellAt(i);
            runs += static_cast<char>(cell.character);
            runs += static_cast<char>(cell.attribute);
            copy.cells[static_cast<std::size_t>(i)] = cell;
        }
        index = end;
    }
    const bool cursorMoved = copy.cursorColumn != screen.CursorColumn() ||
                             copy.cursorRow != screen.CursorRow() ||
                             copy.cursorVisible != screen.CursorVisible();
    // With nothing to send, the copy's cursor stays as it was; any changed cells were already
    // written into the copy above.
    if (runs.empty() && !cursorMoved) return std::nullopt;
    copy.cursorColumn = screen.CursorColumn();
    copy.cursorRow = screen.CursorRow();
    copy.cursorVisible = screen.CursorVisible();
    std::string payload;
    // Rows and cursor position travel as one byte each, which is within ApplyScreenUpdate's limit
    // of 60 rows.
    payload += static_cast<char>(rows);
    payload += static_cast<char>(copy.cursorColumn);
    payload += static_cast<char>(copy.cursorRow);
    payload += static_cast<char>(copy.cursorVisible ? 1 : 0);
    return payload + runs;
}

bool ApplyScreenUpdate(std::string_view payload, TextScreen& screen) {
    if (payload.size() < 4) return false;
    const int rows = static_cast<unsigned char>(payload[0]);
    // A row count of 0 or over 60 is refused before the screen is touched. Otherwise the screen is
    // resized first, so run indices count in the new size.
    if (rows < 1 || rows > 60) return false;
    if (rows != screen.Rows()) screen.SetRows(rows);
    const int total = rows * TextScreen::kColumns;
    std::size_t at = 4;
    while (at < payload.size()) {
        if (payload.size() - at < 4) return false;
        const int first = static_cast<int>(NumberAt(payload, at, 2));
        const int count = static_cast<int>(NumberAt(payload, at + 2, 2));
        at += 4;
        // Each run must fit the screen and carry 2 bytes per cell. A damaged run returns false
        // with the earlier runs already drawn and the cursor not moved.
        if (first + count > total || payload.size() - at < static_cast<std::size_t>(count) * 2) return false;
        for (int i = first; i < first + count; ++i, at += 2) {
            screen.SetCell(
                i % TextScreen::kColumns + 1, i / TextScreen::kColumns + 1,
                Cell{static_cast<std::uint8_t>(payload[at]), static_cast<std::uint8_t>(payload[at + 1])});
        }
    }
    // The cursor is placed only after every run has been read.
    screen.RestoreCursor(TextScreen::CursorState{static_cast<unsigned char>(payload[1]),
                                                 static_cast<unsigned char>(payload[2]), false});
    screen.SetCursorVisible(payload[3] != 0);
    return true;
}

}  // namespace dh3
