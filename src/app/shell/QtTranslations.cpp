#include "app/shell/QtTranslations.h"

#include "core/foundation/SystemLog.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>

namespace quorvel {

QtTranslations::~QtTranslations()
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
}

bool QtTranslations::apply(ResolvedAppLanguage language)
{
    if (m_installed)
        QCoreApplication::removeTranslator(&m_translator);
    m_installed = false;
    // Qt's texts are written in English: English needs no catalogue.
    if (language == ResolvedAppLanguage::english)
        return true;
    const QLocale locale(QLocale::Chinese, QLocale::SimplifiedChineseScript, QLocale::China);
    // "qt" names the catalogue that pulls in those of every Qt module (qtbase_zh_CN and so on).
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!m_translator.load(locale, QStringLiteral("qt"), QStringLiteral("_"), folder)) {
        SystemLog::write("Quorvel: no Qt translations for Chinese in ", folder);
        return false;
    }
    m_installed = QCoreApplication::installTranslator(&m_translator);
    return m_installed;
}

} // namespace quorvel
