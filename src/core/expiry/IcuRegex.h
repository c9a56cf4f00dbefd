#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

namespace quorvel {

// One ICU regular expression, compiled once and shared by any number of threads, matched over
// UTF-16 so that match offsets are offsets into the QString. Every search runs under a time
// limit: a search that takes too long ends as if nothing more matched, so hostile text can slow
// a search down but never freeze the caller.
class IcuRegex {
public:
    struct Span {
        qsizetype start = -1; // -1 when the group took no part in the match
        qsizetype length = 0;
        QStringView in(QStringView text) const
        {
            return start < 0 ? QStringView() : text.sliced(start, length);
        }
    };
    struct Match {
        Span whole;
        std::vector<Span> groups; // groups[0] is capture group 1
        QStringView group(int number, QStringView text) const { return groups[number - 1].in(text); }
    };

    // A pattern that does not compile matches nothing.
    explicit IcuRegex(const QString& pattern);
    ~IcuRegex();
    IcuRegex(IcuRegex&&) noexcept;
    IcuRegex& operator=(IcuRegex&&) noexcept;

    bool isValid() const { return m_pattern != nullptr; }

    // Visits matches in text order until `visit` returns false.
    void forEachMatch(QStringView text, const std::function<bool(const Match&)>& visit) const;
    std::optional<Match> firstMatch(QStringView text) const;
    bool matchesAnywhere(QStringView text) const { return firstMatch(text).has_value(); }

    // The escaped form of literal text, for building a pattern around it.
    static QString escaped(const QString& literal);

private:
    std::unique_ptr<icu::RegexPattern> m_pattern;
};

} // namespace quorvel
