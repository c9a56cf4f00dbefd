#pragma once

#include <QString>

#include <functional>

namespace quorvel {

// One written link: "[" text "](" target ")".
struct LinkMatch {
    QStringView text;
    QStringView target;
};

// Finds written links from left to right: the text runs to the first "]", which must be
// followed directly by "(", and the target runs to the first ")" after it; both may be empty and
// may hold anything else, line breaks included. Linear in the text even when it holds thousands
// of unclosed brackets.
class MarkdownLinkPattern {
public:
    using Transform = std::function<QString(const LinkMatch&)>;

    // The text with every link replaced by the transform's result; the text itself when it has none.
    static QString replaceAll(const QString& text, const Transform& transform);
};

} // namespace quorvel
