/*
 * Fills a horizontal bar with pairs of key and label texts, one pair per hint item. Setting the
 * items first reduces them to a string and compares it with the one kept from the last rebuild, so
 * an unchanged list costs no widget work. When it differs, the old pairs are deleted, new labels
 * are made and shown, and the bar takes its new size. The shown texts are read back from the child
 * labels by object name.
 */
#include "app/capture/CaptureOverlayHintBarPanel.h"

#include "app/capture/CaptureOverlayTexts.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>

namespace quorvel {
namespace {

// An enabled "F" / "Region" and a disabled "Esc" / "Cancel" give "F|Region|true;Esc|Cancel|false".
// The enabled flag takes part because it decides the opacity of both labels.
QString signatureOf(const QList<CaptureOverlayHintItem>& items)
{
    QStringList parts;
    for (const CaptureOverlayHintItem& item : items)
        parts.append(item.key + u'|' + item.label + u'|' + (item.isEnabled ? u"true" : u"false"));
    return parts.join(u';');
}

QLabel* makeLabel(const QString& text, const QFont& font, double alpha, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    // Rounds to the nearest step of 255: 0.95 gives 242 and 0.38 gives 97.
    label->setStyleSheet(QStringLiteral("color: rgba(255,255,255,%1);").arg(int(alpha * 255 + 0.5)));
    return label;
}

} // namespace

CaptureOverlayHintBarPanel::CaptureOverlayHintBarPanel(QWidget* parent)
    : SolidSurfaceView(Style::hud, 8, parent)
{
    setObjectName(QStringLiteral("captureOverlayHintBar"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 5, 9, 5);
    layout->setSpacing(12);
}

bool CaptureOverlayHintBarPanel::setItems(const QList<CaptureOverlayHintItem>& items)
{
    const QString signature = signatureOf(items);
    // The kept signature starts empty and an empty list also gives an empty one, so a first call
    // without items rebuilds nothing.
    if (signature == m_signature)
        return false;
    m_signature = signature;
    auto* bar = static_cast<QHBoxLayout*>(layout());
    while (QLayoutItem* old = bar->takeAt(0)) {
        if (QLayout* pair = old->layout()) {
            // Deleting a layout leaves its widgets alive as children of the panel, so each label
            // is deleted by hand before its item and the pair.
            while (QLayoutItem* part = pair->takeAt(0)) {
                delete part->widget();
                delete part;
            }
        }
        delete old;
    }
    QFont keyFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    keyFont.setPixelSize(10);
    keyFont.setWeight(QFont::DemiBold);
    QFont labelFont = font();
    labelFont.setPixelSize(11);
    for (const CaptureOverlayHintItem& item : items) {
        auto* pair = new QHBoxLayout;
        pair->setSpacing(4);
        QLabel* key
            = makeLabel(CaptureOverlayTexts::hintKey(item.key), keyFont, item.isEnabled ? 0.95 : 0.38, this);
        key->setObjectName(QStringLiteral("hintKey"));
        QLabel* label = makeLabel(
            CaptureOverlayTexts::hintLabel(item.label), labelFont, item.isEnabled ? 0.78 : 0.35, this);
        label->setObjectName(QStringLiteral("hintLabel"));
        // A child made while the bar shows stays hidden until shown, and the layout would size
        // the bar without it.
        key->show();
        label->show();
        pair->addWidget(key);
        pair->addWidget(label);
        bar->addLayout(pair);
    }
    adjustSize();
    return true;
}

QList<std::pair<QString, QString>> CaptureOverlayHintBarPanel::texts() const
{
    QList<std::pair<QString, QString>> shown;
    const QList<QLabel*> keys = findChildren<QLabel*>(QStringLiteral("hintKey"));
    const QList<QLabel*> labels = findChildren<QLabel*>(QStringLiteral("hintLabel"));
    // Key and label are created together for each item, so the same index in both lists belongs to
    // the same pair.
    for (qsizetype i = 0; i < keys.size() && i < labels.size(); ++i)
        shown.append({ keys.at(i)->text(), labels.at(i)->text() });
    return shown;
}

} // namespace quorvel
