#pragma once

#include <QPushButton>

namespace quorvel {

// A keypad key of the calculator window. It never takes the focus, so clicking keys leaves the
// typing in the expression field; it paints its own plate in the colours of its role.
class CalculatorKeyButton : public QPushButton {
    Q_OBJECT

public:
    enum class Role { number, utility, operatorKey, equals };

    CalculatorKeyButton(const QString& title, Role role, QWidget* parent = nullptr);

    Role role() const { return m_role; }
    // The plate's colour in the key's state (normal, hovered or pressed).
    QColor plateColour() const;

    // sRGB (0.52, 0.51, 0.91), the application's accent.
    static QColor accentColour();

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    const Role m_role;
    bool m_hovered = false;
};

} // namespace quorvel
