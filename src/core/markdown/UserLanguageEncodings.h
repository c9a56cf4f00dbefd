#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace quorvel {

// The legacy encodings that files in the user's languages are commonly written in, for the editor
// to prefer where a text is too short for a detector's statistics: Simplified Chinese GB18030,
// Traditional Chinese Big5, Japanese windows-31j, Korean windows-949, Russian and Ukrainian
// windows-1251 and KOI8, Central European ISO-8859-2 and windows-1250, West European
// windows-1252, and so on. English has none: its rare letters beyond ASCII are West European
// ones, which the detector weighs for every user. Any thread.
class UserLanguageEncodings {
public:
    UserLanguageEncodings() = delete;

    // The encodings of the languages of `languageTags` ("zh-Hans", "ru_RU", "pt-BR"), in the tags'
    // order, each once.
    static QList<QByteArray> of(const QStringList& languageTags);
    // Those of the interface language in effect, then of the locale's languages.
    static QList<QByteArray> current();
};

} // namespace quorvel
