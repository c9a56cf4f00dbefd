#pragma once

#include "core/actions/ActionBinding.h"
#include "core/actions/BuiltInActions.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QTemporaryDir>
#include <QWidget>

#include <optional>

namespace quorvel::test {

inline ActionBinding keyBinding(const std::optional<QString>& directKey, const QString& title,
    ActionBindingKind kind = ActionBindingKind::url,
    const QString& target = QStringLiteral("https://example.org"))
{
    ActionBinding binding;
    binding.id = QStringLiteral("test-") + title;
    binding.title = title;
    binding.subtitle = QStringLiteral("URL");
    binding.trigger = title.toLower();
    binding.directKey = directKey;
    binding.kind = kind;
    binding.target = target;
    return binding;
}

// A built-in binding that still carries its action's own title, as seeded.
inline ActionBinding builtInBinding(const QString& directKey, QLatin1StringView actionID)
{
    const BuiltInActionDescriptor* descriptor = BuiltInActions::descriptor(actionID);
    ActionBinding binding = keyBinding(directKey, descriptor ? descriptor->title : QString(actionID),
        ActionBindingKind::builtInAction, actionID);
    binding.subtitle = QStringLiteral("Local action");
    return binding;
}

// A .desktop file in `folder` whose Icon is a red square image next to it: the application's own.
inline QString desktopFileWithOwnIcon(const QTemporaryDir& folder, const char* name)
{
    const QString base = folder.filePath(QString::fromLatin1(name));
    QImage square(16, 16, QImage::Format_ARGB32);
    square.fill(Qt::red);
    square.save(base + QStringLiteral(".png"));
    QFile file(base + QStringLiteral(".desktop"));
    if (file.open(QIODevice::WriteOnly))
        file.write(
            "[Desktop Entry]\nType=Application\nName=Own\nExec=true\nIcon=" + base.toUtf8() + ".png\n");
    return file.fileName();
}

// A .desktop file naming an icon no theme or disk has: the bundled drawing stands in.
inline QString desktopFileWithoutIcon(const QTemporaryDir& folder, const char* name)
{
    QFile file(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".desktop")));
    if (file.open(QIODevice::WriteOnly))
        file.write("[Desktop Entry]\nType=Application\nName=Bare\nExec=true\nIcon=no-such-icon-anywhere\n");
    return file.fileName();
}

inline void press(QWidget* widget, QPointF at, Qt::MouseButton button)
{
    QMouseEvent event(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button, Qt::NoModifier);
    QCoreApplication::sendEvent(widget, &event);
}

// Icons from the desktop's theme while a render test runs (offscreen Qt looks in no theme folder).
class DesktopIconTheme {
public:
    DesktopIconTheme()
        : m_name(QIcon::themeName())
        , m_paths(QIcon::themeSearchPaths())
    {
        QIcon::setThemeSearchPaths(m_paths + QStringList { QStringLiteral("/usr/share/icons") });
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    }
    ~DesktopIconTheme()
    {
        QIcon::setThemeSearchPaths(m_paths);
        QIcon::setThemeName(m_name);
    }

private:
    QString m_name;
    QStringList m_paths;
};

// The widget painted in the app's dark appearance over the panel's surface, kept beside the test
// binary for a look.
inline QString renderToFile(QWidget& widget, const QString& name)
{
    QPalette dark = widget.palette();
    dark.setColor(QPalette::Window, QColor(31, 31, 31));
    dark.setColor(QPalette::WindowText, QColor(235, 235, 235));
    dark.setColor(QPalette::Highlight, QColor::fromRgbF(0.52f, 0.51f, 0.91f));
    widget.setPalette(dark);
    widget.ensurePolished();
    widget.resize(widget.sizeHint());
    QImage image(widget.size() * 2 + QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(QColor(31, 31, 31));
    QPainter painter(&image);
    widget.render(&painter, QPoint(8, 8), QRegion(), QWidget::DrawChildren);
    painter.end();
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/renders");
    QDir().mkpath(folder);
    const QString path = folder + u'/' + name + QStringLiteral(".png");
    image.save(path);
    return path;
}

} // namespace quorvel::test
