#pragma once

#include <QObject>

namespace quorvel {

// Watches every key event of the application while installed and reports whether Ctrl is down
// after it; the history window's chord ends when it comes up. Kept apart from the window's own
// key filter, which would otherwise see each key twice.
class ControlKeyWatch : public QObject {
    Q_OBJECT

public:
    explicit ControlKeyWatch(QObject* parent = nullptr);
    ~ControlKeyWatch() override;

    void install();
    void remove();
    bool isInstalled() const { return m_installed; }

signals:
    // After every key event while installed, auto-repeats aside.
    void controlChanged(bool controlDown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_installed = false;
};

} // namespace quorvel
