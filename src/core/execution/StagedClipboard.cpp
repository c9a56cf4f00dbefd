/*
 * Reads the clipboard when constructed and holds at most one write until apply(), a later write
 * replacing an earlier one. Reads keep returning that first snapshot, even after a write is
 * staged.
 */
#include "core/execution/StagedClipboard.h"

namespace quorvel {

// The count is taken before the contents, so a copy landing between the two makes the counts
// differ and apply() keeps it.
StagedClipboard::StagedClipboard(ClipboardAccessing& clipboard, Reads reads)
    : m_changeCount(clipboard.changeCount())
    , m_protectsWrites(reads.text)
{
    if (reads.text) {
        try {
            m_text = clipboard.readString();
        } catch (...) {
            m_textError = std::current_exception();
        }
    }
    if (reads.image)
        m_image = clipboard.readImageData();
}

std::optional<QString> StagedClipboard::readString()
{
    if (m_textError)
        std::rethrow_exception(m_textError);
    return m_text;
}

bool StagedClipboard::writeString(const QString& text)
{
    m_pending = text;
    return true;
}

bool StagedClipboard::writeImageData(const QByteArray& imageData)
{
    if (imageData.isEmpty())
        return false;
    m_pending = ImageWrite { imageData };
    return true;
}

StagedClipboard::Applied StagedClipboard::apply(ClipboardAccessing& clipboard) const
{
    if (std::holds_alternative<std::monostate>(m_pending))
        return Applied::nothingStaged;
    if (const auto* image = std::get_if<ImageWrite>(&m_pending))
        return clipboard.writeImageData(image->data) ? Applied::written : Applied::failed;
    // Count 5 at construction and 6 now: the staged text is dropped. A count of -1 turns the check
    // off.
    if (m_protectsWrites && m_changeCount != -1 && clipboard.changeCount() != m_changeCount)
        return Applied::keptForNewerContent;
    return clipboard.writeString(std::get<QString>(m_pending)) ? Applied::written : Applied::textNotTaken;
}

} // namespace quorvel
