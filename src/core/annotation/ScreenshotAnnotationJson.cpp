/*
 * Converts annotation documents to JSON and back. Writing runs from encode() through the two
 * toJson() overloads. Reading runs from decode() through fromJson() into DocumentReader, which
 * descends from the document to its elements and their geometry and stops at the first failure.
 * The failure travels up as nullopt or false, while its reason stays in the reader's `error`. A
 * reader serves one document, since the error and the point total build up in it.
 */
#include "core/annotation/ScreenshotAnnotationJson.h"

#include "core/foundation/JsonFieldReader.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonWriter.h"

#include <QJsonArray>

namespace quorvel {
namespace {

using Element = ScreenshotAnnotationElement;

QJsonObject pointJson(AnnotationPoint point)
{
    return { { "x", point.x }, { "y", point.y } };
}

QJsonObject rectJson(const AnnotationRect& rect)
{
    return { { "x", rect.x }, { "y", rect.y }, { "width", rect.width }, { "height", rect.height } };
}

// Reads nested objects and reports failures with the path to them.
class DocumentReader {
public:
    // Reads the outer fields, then the canvas size, then the elements in order. The dereferences
    // of `size` and `elements` rely on the two require() calls and the check() after them, so that
    // check must stay ahead of any use.
    std::optional<ScreenshotAnnotationDocument> read(const QJsonObject& object)
    {
        JsonFieldReader fields(object);
        fields.require("canvasSize");
        const std::optional<QJsonObject> size = fields.object("canvasSize");
        fields.require("elements");
        const std::optional<QJsonArray> elements = fields.array("elements");
        if (!check(fields, QString()))
            return std::nullopt;

        ScreenshotAnnotationDocument document;
        JsonFieldReader sizeFields(*size);
        document.canvasSize.width = sizeFields.requiredNumber("width");
        document.canvasSize.height = sizeFields.requiredNumber("height");
        if (!check(sizeFields, "canvasSize"))
            return std::nullopt;

        // Checked before reserve(), so an oversized list is refused before space is set aside for
        // it.
        if (elements->size() > ScreenshotAnnotationJson::maximumElementCount)
            return refuse(QStringLiteral("The document has %1 elements; at most %2 are accepted.")
                              .arg(elements->size())
                              .arg(ScreenshotAnnotationJson::maximumElementCount));
        document.elements.reserve(elements->size());
        for (qsizetype index = 0; index < elements->size(); ++index) {
            const QJsonValue value = elements->at(index);
            // The path grows on the way down, for example to elements[3].rect or
            // elements[3].path[12], and starts the error message, so a reader of the message can
            // find the bad value.
            const QString where = QStringLiteral("elements[%1]").arg(index);
            if (!value.isObject())
                return refuse(QStringLiteral("%1 is not an object.").arg(where));
            std::optional<Element> element = readElement(value.toObject(), where);
            if (!element)
                return std::nullopt;
            document.elements.append(std::move(*element));
        }
        return document;
    }

    // Empty until the first refuse(); meaningful once read() has returned.
    QString error;

private:
    // Keeps the first reason and ignores later ones. Returning nullopt_t lets a function with any
    // optional result write `return refuse(...)`.
    std::nullopt_t refuse(const QString& reason)
    {
        if (error.isEmpty())
            error = reason;
        return std::nullopt;
    }

    // Turns a field reader's failure into this reader's error. It is called once after a group of
    // reads, and their values may be used only when it returns true. An empty `where` stands for
    // the document itself and adds no prefix.
    bool check(const JsonFieldReader& fields, const QString& where)
    {
        if (!fields.failed())
            return true;
        refuse(where.isEmpty() ? fields.error() : where + QStringLiteral(": ") + fields.error());
        return false;
    }

    std::optional<AnnotationPoint> point(const QJsonObject& object, const QString& where)
    {
        JsonFieldReader fields(object);
        const AnnotationPoint point { fields.requiredNumber("x"), fields.requiredNumber("y") };
        if (!check(fields, where))
            return std::nullopt;
        return point;
    }

    std::optional<AnnotationRect> rect(const QJsonObject& object, const QString& where)
    {
        JsonFieldReader fields(object);
        const AnnotationRect rect { fields.requiredNumber("x"), fields.requiredNumber("y"),
            fields.requiredNumber("width"), fields.requiredNumber("height") };
        if (!check(fields, where))
            return std::nullopt;
        return rect;
    }

    // Reads the flat fields first and checks them together, then resolves names and limits, and
    // descends into nested geometry last. Fields are accepted whatever the kind is, so a line that
    // carries a "rect" keeps it.
    std::optional<Element> readElement(const QJsonObject& object, const QString& where)
    {
        JsonFieldReader fields(object);
        Element element;
        element.id = fields.requiredText("id");
        const QString kind = fields.requiredText("kind");
        const std::optional<QJsonObject> rectObject = fields.object("rect");
        const std::optional<QJsonObject> startObject = fields.object("start");
        const std::optional<QJsonObject> endObject = fields.object("end");
        const std::optional<QJsonObject> pointObject = fields.object("point");
        element.text = fields.text("text");
        element.number = fields.integer("number");
        const std::optional<QJsonArray> path = fields.array("path");
        const std::optional<QString> color = fields.text("color");
        element.dashed = fields.flag("dashed");
        if (!check(fields, where))
            return std::nullopt;

        const std::optional<Element::Kind> knownKind = fromStoredName<Element::Kind>(kind);
        if (!knownKind)
            return refuse(QStringLiteral("%1: \"%2\" is no element kind.").arg(where, kind));
        element.kind = *knownKind;
        // A missing colour keeps the element's default, while an unknown name refuses the
        // document.
        if (color) {
            const std::optional<AnnotationColor> knownColor = fromStoredName<AnnotationColor>(*color);
            if (!knownColor)
                return refuse(QStringLiteral("%1: \"%2\" is no annotation colour.").arg(where, *color));
            element.color = *knownColor;
        }
        // QString::size() counts UTF-16 code units, so a character outside the basic plane, such
        // as most emoji, counts as two.
        if (element.text && element.text->size() > ScreenshotAnnotationJson::maximumTextLength)
            return refuse(QStringLiteral("%1: the text is longer than %2 characters.")
                              .arg(where)
                              .arg(ScreenshotAnnotationJson::maximumTextLength));

        // The assignment inside the condition stores the result and tests it at once. An absent
        // key short-circuits and leaves the field unset; a present but bad object gives nullopt
        // and ends the read. The three checks below work the same way.
        if (rectObject && !(element.rect = rect(*rectObject, where + QStringLiteral(".rect"))))
            return std::nullopt;
        if (startObject && !(element.start = point(*startObject, where + QStringLiteral(".start"))))
            return std::nullopt;
        if (endObject && !(element.end = point(*endObject, where + QStringLiteral(".end"))))
            return std::nullopt;
        if (pointObject && !(element.point = point(*pointObject, where + QStringLiteral(".point"))))
            return std::nullopt;
        if (path && !readPath(*path, element, where))
            return std::nullopt;
        return element;
    }

    // Fills `element.path` only after each point has been read. On false the reason is already in
    // `error`, so the caller just returns nullopt.
    bool readPath(const QJsonArray& path, Element& element, const QString& where)
    {
        // Added to the total before anything is reserved, and the limit holds for the whole
        // document. Two strokes of 150000 points each pass and fail in turn: the first brings the
        // total to 150000, the second to 300000, above 200000.
        m_pathPoints += path.size();
        if (m_pathPoints > ScreenshotAnnotationJson::maximumPathPointCount) {
            refuse(QStringLiteral("%1: the strokes hold more than %2 points.")
                       .arg(where)
                       .arg(ScreenshotAnnotationJson::maximumPathPointCount));
            return false;
        }
        QList<AnnotationPoint> points;
        points.reserve(path.size());
        for (qsizetype index = 0; index < path.size(); ++index) {
            const QString pointWhere = QStringLiteral("%1.path[%2]").arg(where).arg(index);
            if (!path.at(index).isObject()) {
                refuse(pointWhere + QStringLiteral(" is not an object."));
                return false;
            }
            const std::optional<AnnotationPoint> read = point(path.at(index).toObject(), pointWhere);
            if (!read)
                return false;
            points.append(*read);
        }
        // An empty array ends up here as a set, empty path, so it survives a round trip.
        element.path = std::move(points);
        return true;
    }

    // Points of the paths met so far in this document; never reset, which is why a reader must not
    // be reused.
    qsizetype m_pathPoints = 0;
};

} // namespace

// Id, kind and colour are written for each element, and the optional fields only when set. The
// keys have to match those in DocumentReader::readElement(), so a new field needs a line in both.
QJsonObject ScreenshotAnnotationJson::toJson(const ScreenshotAnnotationElement& element)
{
    QJsonObject object { { "id", element.id }, { "kind", storedName(element.kind) },
        { "color", storedName(element.color) } };
    if (element.rect)
        object.insert("rect", rectJson(*element.rect));
    if (element.start)
        object.insert("start", pointJson(*element.start));
    if (element.end)
        object.insert("end", pointJson(*element.end));
    if (element.point)
        object.insert("point", pointJson(*element.point));
    if (element.text)
        object.insert("text", *element.text);
    if (element.number)
        object.insert("number", *element.number);
    if (element.path) {
        QJsonArray points;
        for (AnnotationPoint point : *element.path)
            points.append(pointJson(point));
        object.insert("path", points);
    }
    if (element.dashed)
        object.insert("dashed", *element.dashed);
    return object;
}

// The array order is the drawing order, and reading appends in the same order. The limits on
// elements, points and text are applied on reading, not here.
QJsonObject ScreenshotAnnotationJson::toJson(const ScreenshotAnnotationDocument& document)
{
    QJsonArray elements;
    for (const ScreenshotAnnotationElement& element : document.elements)
        elements.append(toJson(element));
    return { { "canvasSize",
                 QJsonObject {
                     { "width", document.canvasSize.width }, { "height", document.canvasSize.height } } },
        { "elements", elements } };
}

QByteArray ScreenshotAnnotationJson::encode(const ScreenshotAnnotationDocument& document)
{
    return JsonWriter::compact(toJson(document));
}

// A refusal always comes with nullopt, so exactly one of the two parts is filled: a document with
// an empty error, or no document with a reason.
ScreenshotAnnotationJson::Decoded ScreenshotAnnotationJson::fromJson(const QJsonObject& object)
{
    DocumentReader reader;
    std::optional<ScreenshotAnnotationDocument> document = reader.read(object);
    return { std::move(document), reader.error };
}

// Fails in three stages, each with its own reason: bytes that do not parse, a top level that is
// not an object, and then whatever fromJson() refuses.
ScreenshotAnnotationJson::Decoded ScreenshotAnnotationJson::decode(const QByteArray& bytes)
{
    const JsonReader::Result parsed = JsonReader::parse(bytes);
    if (!parsed.value)
        return { std::nullopt, parsed.error };
    if (!parsed.value->isObject())
        return { std::nullopt, QStringLiteral("The annotation document is not a JSON object.") };
    return fromJson(parsed.value->toObject());
}

} // namespace quorvel
