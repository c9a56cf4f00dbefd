#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QSet>
#include <QWidget>

#include <atomic>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;

namespace quorvel {

class AnnotationLibrary;
class AnnotationLibraryRowView;
class SerialQueue;

// The browser of annotated screenshots: one row per library entry (pinned first, then the most
// recently saved), Open, Pin / Unpin and Delete for the selected row, and a status line with the
// count. Opening an entry, by the button or a double click, only asks for it to be resumed; the
// window stays. Closing it only hides it. Main thread.
//
// A row's thumbnail is decoded when the row is first painted, at row size, on a background
// queue ("com.quorvel.annotation-thumbnails"), and kept per entry for the window's lifetime: a
// full 4K picture takes tens of milliseconds to decode, and fifty of them would hold the window
// for seconds. A picture that cannot be read or decoded leaves its row's frame empty and is
// tried again after the next reload.
class AnnotationLibraryWindow final : public QWidget {
    Q_OBJECT

public:
    explicit AnnotationLibraryWindow(AnnotationLibrary& library, QWidget* parent = nullptr);
    ~AnnotationLibraryWindow() override;

    // The library's entries and the status line again; the thumbnails already made stay.
    void reload();
    void retranslate();

    void openSelected();
    // Runs a change of the library, tells the user when it could not be saved, shows the list.
    void changeLibrary(const std::function<void()>& change);
    void togglePinSelected();
    void deleteSelected();

    const QList<AnnotationLibraryEntry>& entries() const { return m_entries; }
    QListWidget& list() const { return *m_list; }
    QString statusText() const;
    AnnotationLibraryRowView* rowView(int row) const;
    // The thumbnail made so far; null while it is being decoded or could not be.
    QImage thumbnail(const QString& entryID) const { return m_thumbnails.value(entryID); }
    // Thumbnails asked for and not yet decoded or given up on.
    qsizetype pendingThumbnails() const { return m_pending.size(); }

signals:
    void resumeRequested(const QString& entryID);
    // A thumbnail asked for was decoded, or could not be.
    void thumbnailFinished(const QString& entryID);

private:
    int selectedRow() const;
    void resumeRow(int row);
    void requestThumbnail(const QString& entryID);
    void thumbnailDecoded(const QString& entryID, QImage image);

    AnnotationLibrary& m_library;
    QList<AnnotationLibraryEntry> m_entries;
    QHash<QString, QImage> m_thumbnails;
    QSet<QString> m_pending;
    QSet<QString> m_failed; // since the last reload
    // Set when the window goes: decodes still queued are skipped.
    std::shared_ptr<std::atomic<bool>> m_closing = std::make_shared<std::atomic<bool>>(false);
    std::unique_ptr<SerialQueue> m_decoder;
    QListWidget* m_list;
    QLabel* m_status;
    QPushButton* m_open;
    QPushButton* m_pin;
    QPushButton* m_delete;
};

} // namespace quorvel
