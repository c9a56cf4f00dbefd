/*
 * Words data-file failures for the user, through the installed translators or, without them,
 * built-in English sentences and the system's own reason. install() sets two process-wide pointers
 * that text() and reason() load on each call, so a change applies from the next message. Each
 * pointer is atomic by itself, but the two are not swapped as one.
 */
#include "core/foundation/DataFileText.h"

#include <atomic>
#include <cstring>

namespace quorvel {
namespace {

std::atomic<DataFileText::Translator> installedTranslator { nullptr };
std::atomic<DataFileText::ReasonTranslator> installedReasonTranslator { nullptr };

QString english(DataFileText::Message message, const QString& path, const QString& detail)
{
    using Message = DataFileText::Message;
    switch (message) {
    case Message::createBeside:
        // Both values go in through one arg() call, so a path that itself contains %2 is not taken
        // for a placeholder.
        return QStringLiteral("Could not create a file beside %1: %2").arg(path, detail);
    case Message::write:
        return QStringLiteral("Could not write %1: %2").arg(path, detail);
    case Message::replace:
        return QStringLiteral("Could not replace %1: %2").arg(path, detail);
    case Message::read:
        return QStringLiteral("Could not read %1: %2").arg(path, detail);
    case Message::notRegular:
        return QStringLiteral("%1 is not a regular file, so it is neither read nor replaced.").arg(path);
    case Message::tooLarge:
        return QStringLiteral("%1 is larger than %2 bytes, so it is neither read nor replaced.")
            .arg(path, detail);
    case Message::foreignLink:
        return QStringLiteral(
            "%1 is a link to %2, which is not a regular file of yours, so it was left unchanged.")
            .arg(path, detail);
    }
    return path;
}

} // namespace

void DataFileText::install(Translator translator, ReasonTranslator reasonTranslator)
{
    installedTranslator = translator;
    installedReasonTranslator = reasonTranslator;
}

QString DataFileText::text(Message message, const QString& path, const QString& detail)
{
    // Loaded once, so the null check and the call use the same pointer even if install() runs in
    // between.
    const Translator translator = installedTranslator;
    return translator ? translator(message, path, detail) : english(message, path, detail);
}

QString DataFileText::reason(int errorNumber)
{
    const ReasonTranslator translator = installedReasonTranslator;
    return translator ? translator(errorNumber) : QString::fromLocal8Bit(std::strerror(errorNumber));
}

} // namespace quorvel
