/*
 * Picks the localised sentence for a failed file operation and the localised reason for an errno
 * value. It also works backwards, from the system's own error words to that reason, by comparing
 * them with what strerror gives for a short list of errors.
 */
#include "core/l10n/DataFileTranslation.h"

#include "core/l10n/L10n.h"

#include <cerrno>
#include <cstring>

namespace quorvel {

QString DataFileTranslation::text(DataFileText::Message message, const QString& path, const QString& detail)
{
    using Message = DataFileText::Message;
    switch (message) {
    case Message::createBeside:
        return L10n::tr(L10nKey::dataFileCreateBesideFailedFormat, path, detail);
    case Message::write:
        return L10n::tr(L10nKey::dataFileWriteFailedFormat, path, detail);
    case Message::replace:
        return L10n::tr(L10nKey::dataFileReplaceFailedFormat, path, detail);
    case Message::read:
        return L10n::tr(L10nKey::dataFileReadFailedFormat, path, detail);
    case Message::notRegular:
        // This format takes the path alone; the detail is left out.
        return L10n::tr(L10nKey::dataFileNotRegularFormat, path);
    case Message::tooLarge:
        return L10n::tr(L10nKey::dataFileTooLargeFormat, path, detail);
    case Message::foreignLink:
        return L10n::tr(L10nKey::dataFileForeignLinkFormat, path, detail);
    }
    // A value that matches no case still yields the bare path.
    return path;
}

QString DataFileTranslation::reason(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
        return L10n::tr(L10nKey::dataFileReasonNoSpace);
    case EDQUOT:
        return L10n::tr(L10nKey::dataFileReasonQuota);
    case EACCES:
    case EPERM:
        return L10n::tr(L10nKey::dataFileReasonPermission);
    case EROFS:
        return L10n::tr(L10nKey::dataFileReasonReadOnly);
    case ENOENT:
    case ENOTDIR:
        return L10n::tr(L10nKey::dataFileReasonMissing);
    case EIO:
        return L10n::tr(L10nKey::dataFileReasonInputOutput);
    default:
        return L10n::tr(L10nKey::dataFileReasonOtherFormat, errorNumber,
            QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

std::optional<QString> DataFileTranslation::writeFailureReason(const QString& systemText)
{
    // ENOENT and ENOTDIR have a reason above but are not tried here, so their words give nothing.
    for (const int errorNumber : { ENOSPC, EDQUOT, EACCES, EPERM, EROFS, EIO }) {
        // strerror follows the process locale, so the words match only if they were made in the
        // same one. In an English locale "No space left on device" matches ENOSPC.
        if (systemText == QString::fromLocal8Bit(std::strerror(errorNumber)))
            return reason(errorNumber);
    }
    return std::nullopt;
}

} // namespace quorvel
