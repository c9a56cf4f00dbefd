/*
 * Decodes the image bytes, reduces them to grey and lets ZXing look for QR codes. A valid result
 * with text gets a box, which here serves only to put the texts in order. Bytes that do not decode
 * throw, while an image without codes gives an empty list.
 */
#include "platform/ocr/ZxingBarcodeRecognizer.h"

#include "core/execution/ActionRegistryError.h"
#include "platform/ocr/RecognitionImage.h"

#define ZX_USE_UTF8 1
#include <ReadBarcode.h>

#include <algorithm>

namespace quorvel {

QStringList ZxingBarcodeRecognizer::recognizeBarcodes(const QByteArray& imageData)
{
    std::optional<QImage> decoded = RecognitionImage::decode(imageData);
    if (!decoded)
        throw ActionRegistryError(
            ActionRegistryError::Case::barcodeRecognitionFailed, QStringLiteral("Unsupported image data."));
    const QImage image = decoded->convertToFormat(QImage::Format_Grayscale8);
    decoded.reset();
    // The view borrows the pixels, so `image` must outlive the scan. The row stride is passed
    // because QImage pads rows to four bytes: a grey row 101 pixels wide takes 104.
    const ZXing::ImageView view(
        image.constBits(), image.width(), image.height(), ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const double width = image.width();
    const double height = image.height();
    QList<Found> codes;
    for (const ZXing::Result& result : ZXing::ReadBarcodes(view, hints)) {
        if (!result.isValid())
            continue;
        const QString text = QString::fromStdString(result.text());
        if (text.isEmpty())
            continue; // a code without a text payload
        // Each edge starts at the opposite extreme, so the first corner replaces it; the corners
        // of a tilted code then give its upright bounding box.
        double left = width, right = 0, top = height, bottom = 0;
        for (const ZXing::PointI& corner : result.position()) {
            left = std::min(left, double(corner.x));
            right = std::max(right, double(corner.x));
            top = std::min(top, double(corner.y));
            bottom = std::max(bottom, double(corner.y));
        }
        // Pixel rows count downwards, the box upwards: in an image 200 high, a code from row 50 to
        // row 150 gets y 0.25 and height 0.5.
        codes.append({ text,
            QRectF(left / width, 1.0 - bottom / height, (right - left) / width, (bottom - top) / height) });
    }
    sortInReadingOrder(codes);
    QStringList texts;
    for (const Found& code : codes)
        texts.append(code.text);
    return texts;
}

void ZxingBarcodeRecognizer::sortInReadingOrder(QList<Found>& codes)
{
    std::stable_sort(codes.begin(), codes.end(), [](const Found& a, const Found& b) {
        if (std::abs(a.box.y() - b.box.y()) > 0.01)
            return a.box.y() > b.box.y();
        return a.box.x() < b.box.x();
    });
}

} // namespace quorvel
