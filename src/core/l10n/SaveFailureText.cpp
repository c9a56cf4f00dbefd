#include "core/l10n/SaveFailureText.h"

#include "core/l10n/L10n.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QStringList>

#include <limits>
#include <optional>

namespace quorvel {
namespace {

enum class Shape {
    wrapper, // "Not saved: %@": the one filling is itself shortened
    reasonOfFile, // "Could not write %@: %@": becomes the reason, then the file's name
    names, // every path filled in becomes its file's name, every other filling is shortened
};

struct Rule {
    L10nKey key;
    Shape shape;
};

constexpr Rule rules[] = {
    { L10nKey::clipboardHistoryNotSavedFormat, Shape::wrapper },
    { L10nKey::dataFileNotSavedFormat, Shape::wrapper },
    { L10nKey::preferencesNotSavedFormat, Shape::wrapper },
    { L10nKey::expiryStoreWriteFailedFormat, Shape::wrapper },
    { L10nKey::recordingStoppedUnexpectedlyFormat, Shape::wrapper },
    { L10nKey::recordingFailedToStartFormat, Shape::wrapper },
    { L10nKey::recordingFailedFormat, Shape::wrapper },
    { L10nKey::dataFileCreateBesideFailedFormat, Shape::reasonOfFile },
    { L10nKey::dataFileWriteFailedFormat, Shape::reasonOfFile },
    { L10nKey::dataFileReplaceFailedFormat, Shape::reasonOfFile },
    { L10nKey::dataFileReadFailedFormat, Shape::reasonOfFile },
    { L10nKey::dataFolderCreateFailedFormat, Shape::names },
    { L10nKey::dataFileNotRegularFormat, Shape::names },
    { L10nKey::dataFileTooLargeFormat, Shape::names },
    { L10nKey::dataFileForeignLinkFormat, Shape::names },
    { L10nKey::dataFileUnreadableNoticeFormat, Shape::names },
    { L10nKey::dataFileMovedAsideNoticeFormat, Shape::names },
    { L10nKey::dataFileCopiedAsideNoticeFormat, Shape::names },
    { L10nKey::dataFileNotSetAsideFormat, Shape::names },
    { L10nKey::annotationLibraryIndexUnreadableFormat, Shape::names },
    { L10nKey::annotationLibraryIndexDamagedNoticeFormat, Shape::names },
    { L10nKey::annotationLibraryIndexNothingReadNoticeFormat, Shape::names },
    { L10nKey::expiryStoreFolderFailedFormat, Shape::names },
    { L10nKey::expiryStoreUnreadableFormat, Shape::names },
    { L10nKey::expiryStoreUndecodableFormat, Shape::names },
    { L10nKey::expiryListUnreadableBodyFormat, Shape::names },
};

const QRegularExpression& placeholder()
{
    static const QRegularExpression expression(QStringLiteral("%(@|d)"));
    return expression;
}

// The fillings of `format` in `line`, when the line is that format filled in. A path may hold
// the format's own separators: the greedy fillings take the last ones, which reasons never hold.
std::optional<QStringList> fillings(const QString& format, const QString& line)
{
    QString pattern = QStringLiteral("^");
    qsizetype from = 0;
    QRegularExpressionMatchIterator found = placeholder().globalMatch(format);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        pattern += QRegularExpression::escape(format.mid(from, match.capturedStart() - from));
        pattern += QStringLiteral("(.*)");
        from = match.capturedEnd();
    }
    pattern += QRegularExpression::escape(format.mid(from)) + QStringLiteral("$");
    const QRegularExpressionMatch match
        = QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption).match(line);
    if (!match.hasMatch())
        return std::nullopt;
    QStringList captured = match.capturedTexts();
    captured.removeFirst();
    return captured;
}

bool isPath(const QString& text)
{
    return text.startsWith(u'/') && !text.contains(u'\n');
}

// A name longer than this keeps its start and its end (the extension) around "…": two lines of a
// receipt then still hold the longest reason beside it.
constexpr qsizetype longestName = 24;
constexpr qsizetype keptEnd = 13;
// A line longer than this after shortening (a long prefix, a long reason) gives its names less.
constexpr qsizetype longestLine = 80;
constexpr qsizetype tightName = 18;
constexpr qsizetype tightEnd = 10;
// A notice of files set aside names each file and its copy for the user to find: whole.
constexpr qsizetype wholeName = std::numeric_limits<qsizetype>::max();
// The budget of the line being rebuilt: forReceipt sets it per line, on the calling thread.
thread_local qsizetype nameBudget = longestName;
thread_local qsizetype endBudget = keptEnd;

// An index names nothing by itself: its folder says whose index it is ("annotation-library/").
QString folderOf(const QFileInfo& file)
{
    if (file.fileName() != QStringLiteral("index.json"))
        return QString();
    const QString folder = QFileInfo(file.path()).fileName();
    return folder.isEmpty() ? QString() : folder + u'/';
}

// The name a user finds the file by: its own name, with its folder where the name alone says
// nothing.
QString placedName(const QString& path)
{
    const QFileInfo file(path);
    return folderOf(file) + file.fileName();
}

QString ownName(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    const QFileInfo file(trimmed);
    const QString name = file.fileName();
    if (name.isEmpty())
        return trimmed;
    if (name.size() <= nameBudget)
        return folderOf(file) + name;
    return name.left(nameBudget - endBudget - 1) + u'…' + name.right(endBudget);
}

QString shortened(const QString& line);

QString fill(const QString& format, const QStringList& values)
{
    QString result;
    qsizetype from = 0;
    qsizetype next = 0;
    QRegularExpressionMatchIterator found = placeholder().globalMatch(format);
    while (found.hasNext()) {
        const QRegularExpressionMatch match = found.next();
        result += format.mid(from, match.capturedStart() - from) + values.value(next++);
        from = match.capturedEnd();
    }
    return result + format.mid(from);
}

std::optional<QString> rebuilt(const Rule& rule, const QString& format, const QString& line)
{
    const std::optional<QStringList> values = fillings(format, line);
    if (!values)
        return std::nullopt;
    switch (rule.shape) {
    case Shape::wrapper: {
        QString inner = shortened(values->value(0));
        // After a full stop the reason begins a sentence of its own.
        if (inner != values->value(0) && format.contains(QStringLiteral(". %@")) && !inner.isEmpty())
            inner[0] = inner.at(0).toUpper();
        return fill(format, { inner });
    }
    case Shape::reasonOfFile:
        return SaveFailureText::reasonOfFile(shortened(values->value(1)), values->value(0));
    case Shape::names: {
        QStringList made;
        for (const QString& value : *values)
            made.append(isPath(value) ? ownName(value) : shortened(value));
        return fill(format, made);
    }
    }
    return std::nullopt;
}

QString shortened(const QString& line)
{
    const ResolvedAppLanguage current = L10n::current();
    for (const ResolvedAppLanguage language : { current, ResolvedAppLanguage::english }) {
        for (const Rule& rule : rules) {
            const QString format = L10n::string(rule.key, language);
            if (const std::optional<QString> made = rebuilt(rule, format, line))
                return *made;
        }
        if (language == ResolvedAppLanguage::english)
            break;
    }
    return line;
}

// Whether `line` tells of files a start set aside, by their names, in the current language or in
// English: the user is to find them by those names, so a receipt gives it all the lines it needs
// and every name whole.
bool namesFilesSetAside(const QString& line)
{
    for (const ResolvedAppLanguage language : { L10n::current(), ResolvedAppLanguage::english }) {
        for (const L10nKey key : { L10nKey::dataFilesMovedAsideFormat, L10nKey::dataFilesCopiedAsideFormat,
                 L10nKey::dataFilesCopiedBeforeNextSaveFormat, L10nKey::dataFileMovedAsideNoticeFormat,
                 L10nKey::dataFileCopiedAsideNoticeFormat }) {
            if (fillings(L10n::string(key, language), line))
                return true;
        }
    }
    return false;
}

// What a start notice tells became of an unreadable file: it was moved aside, it was copied aside
// and stays until the next save replaces it, or it is copied aside before it is next written.
// Either way its data is safe, so one sentence may count the files.
enum class KeptAside { moved, copied, beforeNextSave };

struct KeptAsideNotice {
    L10nKey key;
    KeptAside kept;
};

constexpr KeptAsideNotice keptAsideNotices[] = {
    { L10nKey::dataFileMovedAsideNoticeFormat, KeptAside::moved },
    { L10nKey::dataFileCopiedAsideNoticeFormat, KeptAside::copied },
    { L10nKey::annotationLibraryIndexDamagedNoticeFormat, KeptAside::beforeNextSave },
    { L10nKey::annotationLibraryIndexNothingReadNoticeFormat, KeptAside::beforeNextSave },
};

struct FileKeptAside {
    QString name;
    KeptAside kept;
};

std::optional<FileKeptAside> fileKeptAside(const QString& notice)
{
    for (const ResolvedAppLanguage language : { L10n::current(), ResolvedAppLanguage::english }) {
        for (const KeptAsideNotice& kind : keptAsideNotices) {
            const std::optional<QStringList> values = fillings(L10n::string(kind.key, language), notice);
            if (values && isPath(values->value(0)))
                return FileKeptAside { placedName(values->value(0)), kind.kept };
        }
    }
    return std::nullopt;
}

} // namespace

QString SaveFailureText::reasonOfFile(const QString& reason, const QString& path)
{
    return L10n::tr(L10nKey::dataFileReasonOfFileFormat, reason, ownName(path));
}

QString SaveFailureText::forReceipt(const QString& fullText)
{
    QStringList lines = fullText.split(u'\n');
    for (QString& line : lines) {
        if (namesFilesSetAside(line)) {
            nameBudget = wholeName;
            line = shortened(line);
            continue;
        }
        nameBudget = longestName;
        endBudget = keptEnd;
        QString made = shortened(line);
        if (made.size() > longestLine) {
            nameBudget = tightName;
            endBudget = tightEnd;
            made = shortened(line);
        }
        line = made;
    }
    return lines.join(u'\n');
}

QString SaveFailureText::forStatusLine(const QString& fullText)
{
    return forReceipt(fullText).split(u'\n', Qt::SkipEmptyParts).join(u' ');
}

bool SaveFailureText::namesDamagedFiles(const QString& receipt)
{
    return namesFilesSetAside(receipt.section(u'\n', 0, 0));
}

QString SaveFailureText::startReceipt(const QStringList& notices)
{
    QStringList kept[3];
    QStringList others;
    for (const QString& notice : notices) {
        if (const std::optional<FileKeptAside> file = fileKeptAside(notice))
            kept[int(file->kept)].append(file->name);
        else
            others.append(notice);
    }
    const QStringList& copiedLater = kept[int(KeptAside::beforeNextSave)];
    const int count = int(notices.size() - others.size());
    if (count < 2 || count == copiedLater.size())
        return forReceipt(notices.join(u'\n'));
    // One sentence per fate, each naming its files, after the count.
    constexpr L10nKey fates[] = { L10nKey::dataFilesMovedAsideFormat, L10nKey::dataFilesCopiedAsideFormat,
        L10nKey::dataFilesCopiedBeforeNextSaveFormat };
    QString summary = L10n::tr(L10nKey::dataFilesDamagedSummaryFormat, count);
    for (int fate = 0; fate < 3; ++fate) {
        if (!kept[fate].isEmpty())
            summary = L10n::tr(fates[fate], summary, kept[fate].join(QStringLiteral(", ")));
    }
    others.prepend(summary);
    return forReceipt(others.join(u'\n'));
}

} // namespace quorvel
