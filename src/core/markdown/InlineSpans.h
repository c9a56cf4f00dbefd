#pragma once

#include <QString>
#include <QStringList>

namespace quorvel {

// The code and formula spans of one inline rendering, set aside while the other inline rules run
// and put back at the end. In the text a span stands as a placeholder of private-use characters:
// code span n as U+E000, the digits of n, U+E001; formula span n as U+E002, n, U+E003.
//
// Characters the writer typed in that private-use range are shielded first (each becomes U+E004
// and a letter) so that they can never be taken for a placeholder: otherwise typed placeholders
// could repeat a long span thousands of times, or pull formula markup into a link address.
class InlineSpans {
public:
    static QString shielded(const QString& text);
    static QString unshielded(QStringView text);

    // Each returns the placeholder to put in the text.
    QString setAsideCode(const QString& escapedContent);
    QString setAsideFormula(const QString& markup, const QString& escapedWrittenForm);

    // The text with each formula placeholder replaced by the formula as it was written, for
    // places where markup cannot go, such as an attribute value.
    QString withFormulasAsWritten(QStringView text) const;

    // The text with every placeholder replaced by its span and shielded characters restored,
    // in one pass that never looks inside a span it has put back.
    QString restored(QStringView text) const;

private:
    static QString placeholder(char16_t open, qsizetype index, char16_t close);

    QStringList m_codeSpans;
    QStringList m_formulaSpans;
    QStringList m_writtenFormulas;
};

} // namespace quorvel
