/*
 * Defines the text rules of the panel search: how a query is normalized, which texts of a binding
 * are searched, and when two paths are equal. joinedSearchText() prepares one lower-cased string
 * per binding, which matches queries that went through normalizedQuery().
 */
#include "core/panel/PanelSearchText.h"

#include "core/actions/BuiltInActions.h"
#include "core/actions/LauncherPath.h"
#include "core/l10n/L10nTitleTables.h"

#include <QDir>

namespace quorvel::PanelSearchText {

QString normalizedQuery(const QString& query)
{
    return query.trimmed().toLower();
}

bool isBlank(const QString& query)
{
    return query.trimmed().isEmpty();
}

QStringList searchTexts(const ActionBinding& binding)
{
    QStringList texts { binding.title, binding.subtitle, binding.trigger,
        binding.directKey.value_or(QString()), ActionBindingKinds::storedName(binding.kind) };
    texts += localizedSearchTexts(binding);
    return texts;
}

// Appends the same texts in the same order as searchTexts(), without building that list first; a
// field added to one belongs in the other too.
QString joinedSearchText(const ActionBinding& binding)
{
    QString text;
    // The 32 is only a starting allowance for the parts not counted; a longer text still grows.
    text.reserve(binding.title.size() + binding.subtitle.size() + binding.trigger.size() + 32);
    text += binding.title;
    text += u' ';
    text += binding.subtitle;
    text += u' ';
    text += binding.trigger;
    text += u' ';
    // A missing direct key leaves two spaces in a row, which is harmless to tokens that contain no
    // space.
    text += binding.directKey.value_or(QString());
    text += u' ';
    text += ActionBindingKinds::storedName(binding.kind);
    for (const QString& localized : localizedSearchTexts(binding)) {
        text += u' ';
        text += localized;
    }
    return text.toLower();
}

QStringList localizedSearchTexts(const ActionBinding& binding)
{
    if (binding.kind != ActionBindingKind::builtInAction)
        return {};
    // Looked up by the action's identifier, which a built-in binding carries as its target.
    const auto& chinese = L10n::builtInActionTitlesZH();
    if (const auto found = chinese.constFind(binding.target); found != chinese.constEnd())
        return { found.value() };
    if (const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(binding.target))
        return { descriptor->title };
    return {};
}

QStringList words(const QString& text)
{
    QStringList found;
    QString current;
    // Going by code points keeps a character outside the Basic Multilingual Plane whole, where
    // single QChars would be surrogate halves. "Foo-Bar 2" gives "Foo", "Bar" and "2".
    for (const char32_t codePoint : text.toUcs4()) {
        if (QChar::isLetterOrNumber(codePoint)) {
            current += QString::fromUcs4(&codePoint, 1);
        } else if (!current.isEmpty()) {
            found.append(current);
            current.clear();
        }
    }
    // A run that reaches the end of the text has no separator after it to close it.
    if (!current.isEmpty())
        found.append(current);
    return found;
}

QString standardizedPath(const QString& path)
{
    QString expanded = LauncherPath::expand(path);
    if (expanded.isEmpty())
        return expanded;
    // cleanPath keeps a leading "//" and resolves ".." lexically, as a file URL's standardization
    // does; it never touches the disk.
    return QDir::cleanPath(expanded);
}

} // namespace quorvel::PanelSearchText
