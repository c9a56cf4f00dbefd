#include "x11/kit/DesktopTool.h"
#include "x11/kit/OmbrilLauncher.h"
#include "x11/kit/Wait.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

// The annotation editor in the real ombril process: a full-screen capture on one key, the editor
// on the latest capture on another, and Copy from the editor's keyboard.
namespace {
using namespace x11kit;

QByteArray clipboard(const QString& target)
{
    return runTool(QStringLiteral("xclip"),
        { QStringLiteral("-o"), QStringLiteral("-selection"), QStringLiteral("clipboard"),
            QStringLiteral("-t"), target })
        .output;
}

// What the clipboard offers besides the selection protocol's own targets.
QStringList offeredTypes()
{
    QStringList types;
    for (const QByteArray& line : clipboard(QStringLiteral("TARGETS")).split('\n')) {
        const QString type = QString::fromLatin1(line.trimmed());
        if (!type.isEmpty() && type != u"TARGETS" && type != u"MULTIPLE" && type != u"TIMESTAMP"
            && type != u"SAVE_TARGETS")
            types.append(type);
    }
    return types;
}

QJsonArray libraryIndex(OmbrilLauncher& ombril)
{
    QFile index(ombril.file(QStringLiteral("bindings/annotation-library/index.json")));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(index.readAll()).array();
}

} // namespace

TEST(X11AnnotationEditor, AnnotateOpensTheEditorWhoseCopyIsOnlyPNGAndOneLibraryEntry)
{
    OmbrilLauncher ombril;
    ombril.acceptSyntheticModifiers();
    ombril.writeBindings(R"([{"directKey": "f", "globalTrigger": true, "id": "full", "kind": "builtInAction",
        "subtitle": "", "target": "captureFullScreen", "title": "Full", "trigger": ""},
        {"directKey": "a", "globalTrigger": true, "id": "annotate", "kind": "builtInAction",
        "subtitle": "", "target": "annotateLastScreenshot", "title": "Annotate", "trigger": ""}])");
    ombril.writePreferences(
        R"({"QuorvelScreenshotExportShadow": true, "QuorvelScreenshotExportPlainMigrationV1": true})");
    ASSERT_TRUE(ombril.start()) << ombril.log().constData();

    key(QStringLiteral("super+f"));
    ASSERT_TRUE(waitFor([] { return offeredTypes().contains(QStringLiteral("image/png")); }))
        << ombril.log().constData();
    // Emptied, so that the editor's copy is told apart from the capture's own.
    runTool(QStringLiteral("xclip"),
        { QStringLiteral("-selection"), QStringLiteral("clipboard"), QStringLiteral("/dev/null") });

    key(QStringLiteral("super+a"));
    quint32 editor = 0;
    ASSERT_TRUE(waitFor([&] {
        editor = windowTitled(QStringLiteral("Annotate Screenshot"));
        return editor != 0 && activeWindow() == editor;
    })) << ombril.log().constData();

    key(QStringLiteral("ctrl+c"));
    QByteArray png;
    ASSERT_TRUE(waitFor([&] {
        png = clipboard(QStringLiteral("image/png"));
        return !png.isEmpty();
    })) << ombril.log().constData();
    EXPECT_EQ(offeredTypes(), QStringList { QStringLiteral("image/png") });
    ASSERT_TRUE(waitFor([&] { return libraryIndex(ombril).size() == 1; }));

    key(QStringLiteral("ctrl+c"));
    ASSERT_TRUE(waitFor([&] {
        const QJsonArray index = libraryIndex(ombril);
        return index.size() == 1
            && index.first().toObject().value("updatedAt") != index.first().toObject().value("createdAt");
    })) << "the second copy updates the entry";
    // The library keeps the capture as the editor was given it; the copy has the shadow's margin.
    const QString id = libraryIndex(ombril).first().toObject().value("id").toString();
    const QImage stored(ombril.file(QStringLiteral("bindings/annotation-library/") + id + ".png"));
    ASSERT_FALSE(stored.isNull());
    EXPECT_EQ(QImage::fromData(png, "PNG").size(), stored.size() + QSize(56, 56));
}
