#pragma once

#include <QMimeData>
#include <QPlainTextEdit>
#include <QStringList>

// A window whose paste appends what it received, one line per paste: the text, the file URIs
// joined by spaces, or "[image WxH]". It also counts the pastes.
class PasteTargetWindow : public QPlainTextEdit {
public:
    explicit PasteTargetWindow(const QString& title)
    {
        setWindowTitle(title);
        resize(360, 240);
    }

    QStringList pastes;

protected:
    void insertFromMimeData(const QMimeData* source) override
    {
        QString received;
        if (source->hasImage()) {
            const QImage image = qvariant_cast<QImage>(source->imageData());
            received = QStringLiteral("[image %1x%2]").arg(image.width()).arg(image.height());
        } else if (source->hasUrls()) {
            QStringList uris;
            for (const QUrl& url : source->urls())
                uris.append(url.toString());
            received = uris.join(QLatin1Char(' '));
        } else {
            received = source->text();
        }
        pastes.append(received);
        appendPlainText(received);
    }
};
