#pragma once

#include "core/settings/SettingsDefaultsKey.h"

#include <QWidget>

#include <optional>

namespace quorvel {

// One page of the settings window. Its controls write the settings at once; the window calls
// refresh() after every settings change, whoever made it, and the page brings every control in
// line with the stored values. Nothing names a full refresh.
class SettingsPageView : public QWidget {
    Q_OBJECT

public:
    using QWidget::QWidget;
    virtual void refresh(std::optional<SettingsDefaultsKey> changedKey) = 0;
    // The page's content width; the Keys page is as wide as its key grid.
    virtual int contentWidth() const { return 660; }
};

} // namespace quorvel
