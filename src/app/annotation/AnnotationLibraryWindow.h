#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QWidget>

class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel {

class AnnotationLibrary;
class AnnotationLibraryRowView;

// The browser of annotated screenshots: one row per library entry (pinned first, then the most
// recently saved), Open, Pin / Unpin and Delete for the selected row, and a status line with the
// count. Opening an entry, by the button or a double click, only asks for it to be resumed; the
// window stays. Closing it only hides it. Main thread.
//
// Thumbnails are decoded at row size and kept per entry for the window's lifetime; a picture
// that cannot be read or decoded leaves its row's frame empty and is tried again next time.
class AnnotationLibraryWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AnnotationLibraryWindow(AnnotationLibrary& library, QWidget* parent = nullptr);
    ~AnnotationLibraryWindow() override;

    // The library's entries and the status line again; the thumbnails already made stay.
    void reload();
    void retranslate();

    void openSelected();
    void togglePinSelected();
    void deleteSelected();

    const QList<AnnotationLibraryEntry>& entries() const { return m_entries; }
    QListWidget& list() const { return *m_list; }
    QString statusText() const;
    AnnotationLibraryRowView* rowView(int row) const;
    QImage thumbnail(const AnnotationLibraryEntry& entry);

signals:
    void resumeRequested(const QString& entryID);

private:
    int selectedRow() const;
    void resumeRow(int row);

    AnnotationLibrary& m_library;
    QList<AnnotationLibraryEntry> m_entries;
    QHash<QString, QImage> m_thumbnails;
    QListWidget* m_list;
    QLabel* m_status;
    QPushButton* m_open;
    QPushButton* m_pin;
    QPushButton* m_delete;
};

} // namespace quorvel
