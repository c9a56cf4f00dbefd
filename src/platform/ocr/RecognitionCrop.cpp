#include "platform/ocr/RecognitionCrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quorvel {

namespace {

// A pixel this far from the background is ink.
constexpr int inkContrast = 64;
// Thinner runs of ink rows are underlines, rules or noise, no line of text.
constexpr int thinnestLine = 4;

// The commonest shade along the edges: what the text is written on.
uchar borderShade(const QImage& image)
{
    std::array<int, 256> counts {};
    const int right = image.width() - 1;
    const int bottom = image.height() - 1;
    for (int x = 0; x <= right; ++x) {
        ++counts[image.constScanLine(0)[x]];
        ++counts[image.constScanLine(bottom)[x]];
    }
    for (int y = 0; y <= bottom; ++y) {
        ++counts[image.constScanLine(y)[0]];
        ++counts[image.constScanLine(y)[right]];
    }
    return uchar(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// The heights of the runs of rows holding ink, top to bottom.
std::vector<int> inkRowRuns(const QImage& image, uchar background)
{
    std::vector<int> runs;
    int run = 0;
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        const bool ink = std::any_of(row, row + image.width(),
            [background](uchar shade) { return std::abs(shade - background) > inkContrast; });
        if (ink) {
            ++run;
            continue;
        }
        if (run >= thinnestLine)
            runs.push_back(run);
        run = 0;
    }
    if (run >= thinnestLine)
        runs.push_back(run);
    return runs;
}

} // namespace

RecognitionCrop::RecognitionCrop(const QImage& grayscale)
    : m_sourceSize(grayscale.size())
{
    const uchar background = borderShade(grayscale);
    std::vector<int> runs = inkRowRuns(grayscale, background);
    m_lineCount = int(runs.size());
    if (!runs.empty()) {
        std::nth_element(runs.begin(), runs.begin() + qsizetype(runs.size() / 2), runs.end());
        const int lineHeight = runs[runs.size() / 2];
        if (lineHeight < smallLineHeight)
            m_scale = std::min(largestScale, double(readableLineHeight) / lineHeight);
    }
    QImage framed(grayscale.width() + 2 * margin, grayscale.height() + 2 * margin, QImage::Format_Grayscale8);
    framed.fill(background);
    for (int y = 0; y < grayscale.height(); ++y)
        std::memcpy(
            framed.scanLine(y + margin) + margin, grayscale.constScanLine(y), size_t(grayscale.width()));
    // A page is large already: enlarging it would only cost time.
    const double area = double(framed.width()) * framed.height();
    m_scale = std::max(1.0, std::min(m_scale, std::sqrt(largestArea / area)));
    // The engine is trained on dark text on a light page: a dark theme's text is turned over.
    if (background < 128)
        framed.invertPixels();
    m_image = m_scale == 1.0
        ? framed
        : framed.scaled(int(std::lround(framed.width() * m_scale)),
            int(std::lround(framed.height() * m_scale)), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect RecognitionCrop::toSource(const QRect& box) const
{
    const auto source = [this](int at) { return int(std::lround(at / m_scale)) - margin; };
    const QRect mapped(QPoint(source(box.left()), source(box.top())),
        QPoint(source(box.right() + 1) - 1, source(box.bottom() + 1) - 1));
    return mapped.intersected(QRect(QPoint(0, 0), m_sourceSize));
}

} // namespace quorvel
