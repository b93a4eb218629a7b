#include "setup/node_answers.h"

namespace dh3 {

const DropFileFormat& BbsTypeChoiceFor(int type) {
    const DropFileFormat* format = OfferedDropFileFormat(type);
    return format != nullptr ? *format : *OfferedDropFileFormat(NodeAnswers().BbsType);
}

}  // namespace dh3
