#pragma once

#include <QString>

namespace quorvel::SensitiveTextRedactor {

// Three rules, in order, each replacing every match in the whole text, matched without regard
// to case:
//  1. an e-mail address            [A-Z0-9._%+-]+@[A-Z0-9.-]+\.[A-Z]{2,}        -> "[email]"
//  2. a keyword with its value     \b(api[_-]?key|token|secret|password)\s*[:=]\s*[^\s]+ -> "<keyword>=[redacted]"
//  3. a phone-like run of digits   (?<!\d)(?:\+?\d[\d .()/-]{7,}\d)(?!\d)      -> "[phone]"
QString redact(const QString& text);

// Rules 1 and 3 alone. As backtracking regular expressions, rule 1 takes quadratic time on a long
// run of address characters without a valid domain (a base64 blob, say) and rule 3 runs out of
// backtracking stack on a long run of digits and spaces and then replaces nothing; these scanners
// find the same matches in one pass.
QString redactEmailAddresses(const QString& text);
QString redactPhoneNumbers(const QString& text);

// The three rules as regular expressions, for checking the scanners against them on short texts.
QString redactByExpressions(const QString& text);

} // namespace quorvel::SensitiveTextRedactor
