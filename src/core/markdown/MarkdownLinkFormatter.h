#pragma once

#include <QList>
#include <QString>
#include <QUrl>

namespace quorvel {

// Markdown links for copied files: one "[name](address)" line per URL.
class MarkdownLinkFormatter {
public:
    MarkdownLinkFormatter() = delete;

    // Lines joined by line feeds without a final one; empty for no URLs.
    static QString markdown(const QList<QUrl>& urls);
};

} // namespace quorvel
