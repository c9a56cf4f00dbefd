/*
 * Turns editor messages into JSON lines and back. encoded() leaves out fields that hold their
 * default, and decode() gives absent optional fields that same default. Decoding reads every field
 * through one FieldReader, whatever the kind, and looks once at the first fault it kept; the
 * checks on language and link follow. A refused line yields a reason and no message, never a
 * half-filled one.
 */
#include "app/channel/MarkdownEditorMessage.h"

#include "core/l10n/ResolvedAppLanguage.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <limits>

namespace quorvel {
namespace {

using Kind = MarkdownEditorMessage::Kind;

// The largest integer a JSON number carries exactly.
constexpr double largestExactInteger = 9007199254740992.0;

// Reads the fields of one message object, each checked for its type and range; the first
// fault is kept as the reason the line is refused.
class FieldReader {
public:
    explicit FieldReader(const QJsonObject& object)
        : m_object(object)
    {
    }

    // Empty as long as every field read so far was acceptable.
    const QString& fault() const { return m_fault; }

    // An absent optional list reads as empty. One bad entry drops the whole list, so no partial
    // list comes back beside a fault.
    QStringList absolutePaths(const char* name, bool required)
    {
        const QJsonValue value = field(name, required);
        QStringList paths;
        if (value.isUndefined())
            return paths;
        if (!value.isArray()) {
            refuse(name, "is not a list");
            return paths;
        }
        for (const QJsonValue& entry : value.toArray()) {
            if (!entry.isString() || !QDir::isAbsolutePath(entry.toString())) {
                refuse(name, "holds an entry that is not an absolute path");
                return {};
            }
            paths.append(entry.toString());
        }
        return paths;
    }

    // A missing or wrongly typed value gives an empty text; only the fault tells it from a text
    // that was sent empty.
    QString text(const char* name, bool required)
    {
        const QJsonValue value = field(name, required);
        if (!value.isUndefined() && !value.isString())
            refuse(name, "is not a text");
        return value.toString();
    }

    // Both bounds are inclusive. An absent optional field gives 0 even when 0 lies below `lowest`,
    // so `version` may be left out by kinds that do not need it, while a written 0 is refused.
    double integer(const char* name, bool required, double lowest, double highest)
    {
        const QJsonValue value = field(name, required);
        if (value.isUndefined())
            return 0;
        // A value that is no number becomes NaN, and a fraction fails the comparison: 3.0 passes,
        // 3.5 does not.
        const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
        if (!value.isDouble() || std::trunc(number) != number) {
            refuse(name, "is not a whole number");
            return 0;
        }
        if (number < lowest || number > highest) {
            refuse(name, "is out of range");
            return 0;
        }
        return number;
    }

    bool flag(const char* name)
    {
        const QJsonValue value = field(name, false);
        if (!value.isUndefined() && !value.isBool())
            refuse(name, "is not true or false");
        return value.toBool();
    }

private:
    // Only an absent field counts as missing. A JSON null is a value here, and the caller refuses
    // it for its type.
    QJsonValue field(const char* name, bool required)
    {
        const QJsonValue value = m_object.value(QLatin1StringView(name));
        if (value.isUndefined() && required)
            refuse(name, "is missing");
        return value;
    }

    void refuse(const char* name, const char* fault)
    {
        // Later faults are dropped, so the order of reads in decode() decides which one is
        // reported.
        if (m_fault.isEmpty())
            m_fault = QStringLiteral("\"%1\" %2").arg(QLatin1StringView(name), QLatin1StringView(fault));
    }

    // A reference, not a copy: the object must outlive the reader.
    const QJsonObject& m_object;
    QString m_fault;
};

MarkdownEditorMessage::Decoded refused(QString reason)
{
    return { std::nullopt, std::move(reason) };
}

} // namespace

QByteArray MarkdownEditorMessage::encoded() const
{
    QJsonObject object { { QStringLiteral("kind"), storedName(kind) } };
    // An open needs its list even when it is empty: the other side refuses an open without one.
    if (!files.isEmpty() || kind == Kind::open)
        object.insert(QStringLiteral("files"), QJsonArray::fromStringList(files));
    if (!previous.isEmpty())
        object.insert(QStringLiteral("previous"), QJsonArray::fromStringList(previous));
    if (!language.isEmpty())
        object.insert(QStringLiteral("language"), language);
    if (window != 0)
        object.insert(QStringLiteral("window"), qint64(window));
    if (handled != 0)
        object.insert(QStringLiteral("handled"), handled);
    if (approved)
        object.insert(QStringLiteral("approved"), true);
    if (!url.isEmpty())
        object.insert(QStringLiteral("url"), url.toString(QUrl::FullyEncoded));
    // A setup or mismatch whose version was left at 0 goes out without the field, and decode()
    // refuses it as missing.
    if (version != 0)
        object.insert(QStringLiteral("version"), version);
    if (sent != 0)
        object.insert(QStringLiteral("sent"), sent);
    // JSON escapes line breaks inside texts and the compact form adds none, so this "\n" is the
    // only one and marks the end of the line.
    return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

MarkdownEditorMessage::Decoded MarkdownEditorMessage::decode(const QByteArray& line)
{
    // Checked before parsing, so an overlong line costs no JSON work.
    if (line.size() > maximumEncodedSize)
        return refused(QStringLiteral("longer than %1 bytes").arg(maximumEncodedSize));
    const QJsonDocument document = QJsonDocument::fromJson(line);
    if (!document.isObject())
        return refused(QStringLiteral("not a JSON object"));
    const QJsonObject object = document.object();
    const QJsonValue kindName = object.value(QStringLiteral("kind"));
    // A kind that is absent or no text reads as an empty name here, which matches none of the
    // cases.
    const std::optional<Kind> kind = fromStoredName<Kind>(kindName.toString());
    if (!kind) {
        // The kind as it was written, quoted as JSON quotes it, inside the array it is shown in.
        const QByteArray written = QJsonDocument(QJsonArray { kindName }).toJson(QJsonDocument::Compact);
        // The array's brackets are cut off: ["foo"] is shown as "foo" with its quotes. At most 64
        // characters of it go into the reason.
        return refused(
            QStringLiteral("unknown kind ") + QString::fromUtf8(written.mid(1).chopped(1)).left(64));
    }

    FieldReader read(object);
    MarkdownEditorMessage message;
    message.kind = *kind;
    // The second argument says whether this kind needs the field. Without a list an open is
    // refused, while an empty list passes.
    message.files = read.absolutePaths("files", *kind == Kind::open);
    message.previous = read.absolutePaths("previous", false);
    message.language = read.text("language", *kind == Kind::setup || *kind == Kind::language);
    // The range check comes before the cast, so the number fits into 32 bits.
    message.window = static_cast<quint32>(read.integer("window", false, 0, 0xffffffffu));
    message.handled = static_cast<qint64>(read.integer("handled", false, 0, largestExactInteger));
    message.approved = read.flag("approved");
    message.sent = static_cast<qint64>(read.integer("sent", false, 0, largestExactInteger));
    const QString url = read.text("url", *kind == Kind::openLink);
    message.version = static_cast<int>(read.integer(
        "version", *kind == Kind::setup || *kind == Kind::mismatch, 1, std::numeric_limits<int>::max()));
    // From here on each field has its right type and range; what remains is whether the texts mean
    // something.
    if (!read.fault().isEmpty())
        return refused(storedName(*kind) + QLatin1Char(' ') + read.fault());
    // An empty language where one is needed would not survive its own encoding: refused too.
    const bool needsLanguage = *kind == Kind::setup || *kind == Kind::language;
    // A language is checked wherever one is given, even on a kind that does not need it.
    if ((needsLanguage || !message.language.isEmpty())
        && !fromStoredName<ResolvedAppLanguage>(message.language))
        return refused(storedName(*kind) + QStringLiteral(" names no language"));
    // An openLink with an empty url enters too and is refused, as an empty address has no accepted
    // scheme.
    if (!url.isEmpty() || *kind == Kind::openLink) {
        message.url = QUrl(url, QUrl::StrictMode);
        if (!isOpenableLink(message.url))
            return refused(storedName(*kind) + QStringLiteral(" carries no web or mail link"));
    }
    return { std::move(message), {} };
}

// The number of `shown` or `hidden` answers to wait for: an open with three files awaits three,
// one with an empty list none.
int MarkdownEditorMessage::answersAwaited() const
{
    switch (kind) {
    case Kind::present:
    case Kind::toggle:
        return 1;
    case Kind::open:
        // Each file comes forward in its turn.
        return static_cast<int>(files.size());
    default:
        return 0;
    }
}

qint64 MarkdownEditorMessage::now()
{
    QElapsedTimer clock;
    clock.start();
    // Milliseconds since the clock's own reference point, not a time of day, so only differences
    // between two such values mean anything.
    return clock.msecsSinceReference();
}

bool MarkdownEditorMessage::isOpenableLink(const QUrl& url)
{
    // A list of accepted schemes: anything else, such as file:, is refused, and so is a link
    // without a scheme.
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto");
}

} // namespace quorvel
