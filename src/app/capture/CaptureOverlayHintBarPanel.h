#pragma once

#include "app/views/SolidSurfaceView.h"
#include "core/capture/CaptureOverlayHintBar.h"

namespace quorvel {

// The key hints at the top of a display while the user is still choosing what to capture. It
// is rebuilt only when the items change (the shape or the last region's availability), never on
// a pointer move.
class CaptureOverlayHintBarPanel final : public SolidSurfaceView {
    Q_OBJECT

public:
    explicit CaptureOverlayHintBarPanel(QWidget* parent = nullptr);

    // Whether the content was rebuilt.
    bool setItems(const QList<CaptureOverlayHintItem>& items);
    // The shown texts, key and label per item.
    QList<std::pair<QString, QString>> texts() const;

private:
    QString m_signature;
};

} // namespace quorvel
