#pragma once

#include <QByteArray>
#include <QString>

namespace quorvel {

// A text held as UTF-8. The clipboard history keeps every copied text for the whole session, and
// most copies are Latin script, which this holds in half the memory a QString takes. A QString
// is made where a caller needs one, for as long as it needs it.
class CompactText {
public:
    CompactText() = default;
    // Implicit, as a QString is made from a literal. A lone surrogate becomes U+FFFD, which is
    // also what the history file has always held for one.
    CompactText(const QString& text)
        : m_utf8(text.toUtf8())
    {
    }
    CompactText(const char* text)
        : CompactText(decoded(text))
    {
    }
    // Bytes the caller has checked to be valid UTF-8.
    static CompactText fromValidUtf8(QByteArray utf8);

    QString toString() const { return decoded(m_utf8); }
    const QByteArray& utf8() const { return m_utf8; }
    bool isEmpty() const { return m_utf8.isEmpty(); }
    bool isAscii() const;

    bool operator==(const CompactText&) const = default;
    friend bool operator==(const CompactText& compact, const QString& text)
    {
        return compact.toString() == text;
    }

private:
    // UTF-8 to UTF-16 keeping a leading U+FEFF, which QString::fromUtf8 drops as a byte-order
    // mark: here it is the first character of the user's text.
    static QString decoded(QByteArrayView utf8);

    QByteArray m_utf8;
};

} // namespace quorvel
