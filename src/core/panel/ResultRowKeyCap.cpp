#include "core/panel/ResultRowKeyCap.h"

namespace quorvel {

std::optional<int> ResultRowKeyCap::rowNumber(int row)
{
    if (row < 0 || row > 8)
        return std::nullopt;
    return row + 1;
}

ResultRowKeyCap ResultRowKeyCap::forRow(const ActionBinding& binding, std::optional<int> rowNumber)
{
    if (rowNumber)
        return { QString::number(*rowNumber), Border::accent };
    // The key is shown as stored, only upper-cased; a blank key shows an empty cap.
    if (binding.directKey && !binding.directKey->trimmed().isEmpty())
        return { binding.directKey->toUpper(), Border::separator };
    return {};
}

} // namespace quorvel
