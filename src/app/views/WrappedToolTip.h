#pragma once

#include <QObject>
#include <QString>

class QHelpEvent;
class QWidget;

namespace quorvel {

// Tooltips that stay inside the screen. The toolkit lets a plain tip run as wide as its longest
// line, so a 3,000-character title became a tip wider than the screen; rich text it wraps at
// about 80 characters. The widgets keep their plain toolTip() (what assistive tools read); only
// what is shown is wrapped. Installed on a widget, it shows that widget's tip this way.
class WrappedToolTip : public QObject {
    Q_OBJECT

public:
    // Beyond this many characters a tip is cut short with "…", so it also stays a few lines tall.
    static constexpr qsizetype longestText = 600;
    // Overlong words get a break chance every this many characters.
    static constexpr qsizetype longestUnbrokenRun = 40;

    // Shows the widget's tips wrapped; owned by the widget.
    static void install(QWidget* widget);
    // `plain` as rich text the toolkit wraps: escaped, line breaks kept, cut short when long.
    static QString richText(const QString& plain);
    // Shows `plain` wrapped where the help event asks (hides the tip when it is empty).
    static void show(const QHelpEvent& event, const QString& plain, QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};

} // namespace quorvel
