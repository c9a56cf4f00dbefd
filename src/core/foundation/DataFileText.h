#pragma once

#include <QString>

namespace quorvel {

// The sentences the data-file layer tells the user why a file was not read or replaced. English
// until the language layer installs its translations (it does whenever a language is set), so
// that a Chinese alert never carries an English reason.
namespace DataFileText {
enum class Message { createBeside, write, replace, read, notRegular, tooLarge, foreignLink };

// `detail` is the system's reason, the size limit or the link's target, as the message needs.
using Translator = QString (*)(Message message, const QString& path, const QString& detail);
using ReasonTranslator = QString (*)(int errorNumber);
void install(Translator translator, ReasonTranslator reasonTranslator);

QString text(Message message, const QString& path, const QString& detail = {});
// The system's reason for `errorNumber`.
QString reason(int errorNumber);
} // namespace DataFileText

} // namespace quorvel
