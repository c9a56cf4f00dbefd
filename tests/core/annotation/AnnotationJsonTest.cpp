/*
 * Checks how annotation documents and screenshot export options are written, read back and
 * refused. Documents go through JSON, where a missing or null optional key is accepted but a wrong
 * type, an unknown name or an oversized list makes the whole document unreadable and yields an
 * error text. Export options go through JSON as well and through a preference store, which keeps
 * fewer of their settings. A one-time migration resets the stored switches and leaves a flag
 * behind so that it does not run again.
 */
#include "core/annotation/ScreenshotAnnotationJson.h"
#include "core/annotation/ScreenshotExportOptions.h"
#include "core/annotation/ScreenshotExportOptionsDefaults.h"
#include "core/settings/PreferenceStore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace quorvel;
using Element = ScreenshotAnnotationElement;

namespace {

// Wraps one element in an otherwise valid document, so that the element alone decides whether
// decoding succeeds.
QByteArray documentWith(const QByteArray& element)
{
    return R"({"canvasSize":{"width":10,"height":10},"elements":[)" + element + "]}";
}

} // namespace

TEST(AnnotationJson, WritesOnlyPresentKeysAndReadsThemBack)
{
    const QJsonObject stepJson
        = ScreenshotAnnotationJson::toJson(Element::stepNumber("s", { 1, 2 }, 3, AnnotationColor::red));
    // QJsonObject returns its keys sorted, so this checks which keys exist and not the order of
    // writing. Optional fields without a value leave no key at all.
    EXPECT_EQ(stepJson.keys(), (QStringList { "color", "id", "kind", "number", "point" }));
    EXPECT_EQ(ScreenshotAnnotationJson::toJson(Element::rectangle("r", { 0, 0, 1, 1 }, AnnotationColor::red))
                  .keys(),
        (QStringList { "color", "id", "kind", "rect" }));

    // Chosen to strain the round trip: fractions, negative extents, a very small number, and text
    // with a line break, a quote, a slash and non-ASCII characters. A rectangle is stored as
    // dragged, not normalised.
    const ScreenshotAnnotationDocument document { { 1920.5, 1080 },
        { Element::rectangle("r", { 10, 20, -30.25, -40 }, AnnotationColor::amber, true),
            Element::arrow("a", { 0, 0 }, { 0.1, 1e-7 }, AnnotationColor::blue, false),
            Element::textBox("t", { 1, 2, 3, 4 }, QStringLiteral("你好\n\"/"), AnnotationColor::green),
            Element::freehand("f", { { 1, 2 }, { 3, 4 } }, AnnotationColor::theme),
            Element::stepNumber("s", { 5, 6 }, 42, AnnotationColor::red) } };
    const ScreenshotAnnotationJson::Decoded decoded
        = ScreenshotAnnotationJson::decode(ScreenshotAnnotationJson::encode(document));
    // The next line reads the document, so a failed decode has to stop here and show its reason.
    ASSERT_TRUE(decoded.document) << decoded.error.toStdString();
    EXPECT_EQ(*decoded.document, document);
}

TEST(AnnotationJson, ReadsLeniencyAndRefusesWrongValues)
{
    struct Case {
        QByteArray json;
        bool readable;
    };
    // An element needs just its id and kind. Null counts as absent and unknown keys are skipped,
    // but a present value must fit: a step number of 1.5, a path point without y or a width beyond
    // the range of a double is refused. At the top level the elements key is required, and a zero
    // canvas size is accepted. The last case nests 5000 arrays, which must end in an error and not
    // in a crash.
    const Case cases[] = {
        { documentWith(R"({"id":"a","kind":"rectangle"})"), true },
        { documentWith(R"({"id":"a","kind":"rectangle","color":null,"dashed":null,"extra":{"deep":[1]}})"),
            true },
        { documentWith(R"({"id":"a","kind":"rectangle","color":"purple"})"), false },
        { documentWith(R"({"id":"a","kind":"blob"})"), false },
        { documentWith(R"({"id":"a","kind":"line","dashed":"yes"})"), false },
        { documentWith(R"({"kind":"line"})"), false },
        { documentWith(R"({"id":"a","kind":"stepNumber","number":1.5})"), false },
        { documentWith(R"({"id":"a","kind":"freehand","path":[{"x":1}]})"), false },
        { documentWith(R"({"id":"a","kind":"mosaic","rect":{"x":1,"y":2,"width":1e999,"height":1}})"),
            false },
        { documentWith("7"), false },
        { R"({"canvasSize":{"width":0,"height":0},"elements":[]})", true },
        { R"({"canvasSize":{"width":0,"height":0}})", false },
        { R"({"canvasSize":{"width":"1","height":0},"elements":[]})", false },
        { R"([1,2])", false },
        { "{\"canvasSize\":", false },
        { QByteArray(5000, '[') + QByteArray(5000, ']'), false },
    };
    for (const Case& c : cases) {
        const ScreenshotAnnotationJson::Decoded decoded = ScreenshotAnnotationJson::decode(c.json);
        EXPECT_EQ(decoded.document.has_value(), c.readable) << c.json.left(120).toStdString();
        // The error is empty exactly when a document was read, so callers may test either one.
        EXPECT_EQ(decoded.error.isEmpty(), c.readable) << c.json.left(120).toStdString();
    }
    const auto colourless
        = ScreenshotAnnotationJson::decode(documentWith(R"({"id":"a","kind":"text","text":"x"})"));
    ASSERT_TRUE(colourless.document);
    // An element without a colour takes the theme colour, whereas an unknown colour name is
    // refused.
    EXPECT_EQ(colourless.document->elements.at(0).color, AnnotationColor::theme);
    EXPECT_EQ(colourless.document->canvasSize, (AnnotationSize { 10, 10 }));
}

TEST(AnnotationJson, RefusesHostileSizesWithAReason)
{
    QJsonArray many;
    // Readable by itself, so the number of elements is the sole reason left for a refusal.
    const QJsonObject element { { "id", "a" }, { "kind", "line" } };
    // Running up to and including the limit adds one element too many, the smallest count that
    // must fail.
    for (qsizetype i = 0; i <= ScreenshotAnnotationJson::maximumElementCount; ++i)
        many.append(element);
    const QJsonObject tooMany { { "canvasSize", QJsonObject { { "width", 1 }, { "height", 1 } } },
        { "elements", many } };
    // Starts from a parsed object and not from text, so the limit must hold without help from the
    // parser.
    const ScreenshotAnnotationJson::Decoded decoded = ScreenshotAnnotationJson::fromJson(tooMany);
    EXPECT_FALSE(decoded.document);
    EXPECT_TRUE(decoded.error.contains("elements")) << decoded.error.toStdString();

    QJsonArray points;
    // Again one more than allowed, this time for the points of a single stroke.
    for (qsizetype i = 0; i <= ScreenshotAnnotationJson::maximumPathPointCount; ++i)
        points.append(QJsonObject { { "x", 1 }, { "y", 2 } });
    const QJsonObject longStroke { { "canvasSize", QJsonObject { { "width", 1 }, { "height", 1 } } },
        { "elements",
            QJsonArray { QJsonObject { { "id", "f" }, { "kind", "freehand" }, { "path", points } } } } };
    EXPECT_FALSE(ScreenshotAnnotationJson::fromJson(longStroke).document);
}

TEST(ScreenshotExportOptions, JsonAndStoredSwitches)
{
    // Missing keys take defaults: both switches off and the plate background.
    EXPECT_EQ(ScreenshotExportOptions::fromJson({}),
        (ScreenshotExportOptions { false, false, ScreenshotExportOptions::Background::plate }));
    EXPECT_FALSE(ScreenshotExportOptions::fromJson({ { "background", "glass" } }));
    // A number is not taken as a switch. One bad value rejects the whole set of options and does
    // not fall back to the default for that key.
    EXPECT_FALSE(ScreenshotExportOptions::fromJson({ { "shadow", 1 } }));
    EXPECT_EQ(ScreenshotExportOptions::fromJson(ScreenshotExportOptions::none().toJson()),
        ScreenshotExportOptions::none());

    PreferenceStore preferences;
    const ScreenshotExportOptions loaded = ScreenshotExportOptionsDefaults::load(preferences);
    EXPECT_TRUE(loaded.isIdentity());
    // Unset preferences load as options that change nothing, yet they are not equal to none(). Use
    // isIdentity() and not a comparison with none() to ask whether there is work to do.
    EXPECT_NE(loaded, ScreenshotExportOptions::none());
    ScreenshotExportOptionsDefaults::save(
        { true, true, ScreenshotExportOptions::Background::transparent }, preferences);
    // Only the two switches come back. The background is not restored, so a saved transparent one
    // loads as plate.
    EXPECT_EQ(ScreenshotExportOptionsDefaults::load(preferences),
        (ScreenshotExportOptions { true, true, ScreenshotExportOptions::Background::plate }));

    // The first run clears the switches saved above and sets the flag.
    ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(preferences);
    EXPECT_TRUE(ScreenshotExportOptionsDefaults::load(preferences).isIdentity());
    EXPECT_EQ(preferences.boolValue(ScreenshotExportOptionsDefaults::plainMigrationKey), true);
    ScreenshotExportOptionsDefaults::save(
        { true, false, ScreenshotExportOptions::Background::plate }, preferences);
    // With the flag in place the second run must leave the new choice alone, or users would lose
    // their setting each time this is called.
    ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(preferences);
    EXPECT_TRUE(ScreenshotExportOptionsDefaults::load(preferences).roundedCorners);

    // The flag's presence counts, not its value: a stored false also means that the migration is
    // done, so the shadow switch stays on.
    PreferenceStore flaggedFalse;
    flaggedFalse.setBool(ScreenshotExportOptionsDefaults::plainMigrationKey, false);
    flaggedFalse.setBool(ScreenshotExportOptionsDefaults::shadowKey, true);
    ScreenshotExportOptionsDefaults::migratePlainDefaultIfNeeded(flaggedFalse);
    EXPECT_TRUE(ScreenshotExportOptionsDefaults::load(flaggedFalse).shadow);
}
