#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace quorvel::SettingsRows {

// A settings row: the title with its colon (full-width in Chinese), right-aligned in a
// 190-wide column, then the control above its wrapping detail text.
QWidget* row(const QString& title, const QString& detail, QWidget* control);
// A section heading of a page.
QLabel* heading(const QString& text);
// A wrapping explanation in the secondary colour.
QLabel* note(const QString& text, double points = 12, int width = 660);
// A plain label of a size.
QLabel* label(const QString& text, double points, int weight = 400);

} // namespace quorvel::SettingsRows
