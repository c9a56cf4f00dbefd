#pragma once

#include "core/annotation/AnnotationLibraryEntry.h"

#include <QImage>
#include <QWidget>

class QLabel;

namespace quorvel {

// One row of the library window: the entry's picture in a rounded 84 × 52 frame (shrunk to fit,
// never enlarged), its source and size as the title, and when it was last saved below.
class AnnotationLibraryRowView final : public QWidget {
    Q_OBJECT

public:
    static constexpr QSize thumbnailSize { 84, 52 };
    static constexpr int rowHeight = 64;

    explicit AnnotationLibraryRowView(QWidget* parent = nullptr);

    // A null thumbnail leaves the frame empty.
    void configure(const AnnotationLibraryEntry& entry, const QImage& thumbnail);
    void setThumbnail(const QImage& thumbnail);
    const QString& entryID() const { return m_entryID; }
    QString title() const;
    QString detail() const;
    bool hasThumbnail() const { return !m_thumbnail.isNull(); }

signals:
    // Once, the first time the row is painted without a thumbnail: rows scrolled out of sight
    // never cost a decode.
    void thumbnailWanted();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QRect thumbnailRect() const;

    QString m_entryID;
    QImage m_thumbnail;
    bool m_askedForThumbnail = false;
    QLabel* m_title;
    QLabel* m_detail;
};

} // namespace quorvel
