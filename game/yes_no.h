#pragma once
// The answer to a yes/no question: single keys, only Y and N count.

namespace dh3 {

// Reads keys until Y or N (either case) and echoes the answer, "Yes" or "No", in colour 9.
bool ReadYesNo();

}  // namespace dh3
