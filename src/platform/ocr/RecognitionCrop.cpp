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
// A line at the crop's top or bottom edge lower than this share of the typical line is the part
// of a line the crop cut; the engine would make up letters for it.
constexpr double cutLineShare = 0.75;
// Lines at both edges are only told from cut ones among this many.
constexpr int linesToJudgeEdges = 3;
// A bitmap font draws in the ink's one shade: pixels of other shades (antialiasing) are at most
// this share of all that is not background.
constexpr double bitmapMixedShare = 0.02;

// A shade between ink and page that covers more than one part in this many of the crop is a flat
// area (a button), no antialiasing.
constexpr qint64 flatAreaShare = 33;

using Histogram = std::array<qint64, 256>;

Histogram histogram(const QImage& image)
{
    Histogram counts {};
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        for (int x = 0; x < image.width(); ++x)
            ++counts[row[x]];
    }
    return counts;
}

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

struct RowRun {
    int top = 0;
    int height = 0;
};

// The runs of rows holding ink, top to bottom.
std::vector<RowRun> inkRowRuns(const QImage& image, uchar background)
{
    std::vector<RowRun> runs;
    RowRun run;
    const auto close = [&runs, &run] {
        if (run.height >= thinnestLine)
            runs.push_back(run);
        run.height = 0;
    };
    for (int y = 0; y < image.height(); ++y) {
        const uchar* row = image.constScanLine(y);
        const bool ink = std::any_of(row, row + image.width(),
            [background](uchar shade) { return std::abs(shade - background) > inkContrast; });
        if (!ink) {
            close();
            continue;
        }
        if (run.height++ == 0)
            run.top = y;
    }
    close();
    return runs;
}

int medianHeight(const std::vector<RowRun>& runs)
{
    std::vector<int> heights;
    for (const RowRun& run : runs)
        heights.push_back(run.height);
    std::nth_element(heights.begin(), heights.begin() + qsizetype(heights.size() / 2), heights.end());
    return heights[heights.size() / 2];
}

// Paints over the lines the crop's top and bottom edges cut through, and forgets them.
void dropCutEdgeLines(QImage& image, std::vector<RowRun>& runs, uchar background)
{
    if (int(runs.size()) < linesToJudgeEdges)
        return;
    const double cut = cutLineShare * medianHeight(runs);
    const auto erase = [&image, background](const RowRun& run) {
        for (int y = run.top; y < run.top + run.height; ++y)
            std::memset(image.scanLine(y), background, size_t(image.width()));
    };
    if (runs.back().top + runs.back().height == image.height() && runs.back().height < cut) {
        erase(runs.back());
        runs.pop_back();
    }
    if (runs.front().top == 0 && runs.front().height < cut) {
        erase(runs.front());
        runs.erase(runs.begin());
    }
}

bool drawnInOneShade(const Histogram& counts, uchar background)
{
    qint64 drawn = 0;
    qint64 commonest = 0;
    for (int shade = 0; shade < 256; ++shade) {
        if (shade == background)
            continue;
        drawn += counts[size_t(shade)];
        commonest = std::max(commonest, counts[size_t(shade)]);
    }
    return drawn > 0 && double(drawn - commonest) <= bitmapMixedShare * double(drawn);
}

// Dark ink on a light page that also shows flat areas of a shade between the two (buttons, bars,
// selections behind light labels): those areas and all lighter shades become page and the rest is
// stretched from the ink to white, so the engine's own threshold no longer takes such an area
// for one big letter. Answers whether it did; antialiasing alone leaves the crop as it is.
bool dropMidTones(QImage& image, uchar page)
{
    const Histogram counts = histogram(image);
    qint64 ink = 0;
    for (int shade = 0; shade + inkContrast < page; ++shade)
        ink += counts[size_t(shade)];
    if (ink == 0)
        return false;
    // The darkest shade of a fair share of the ink, so a few stray dark pixels do not set it.
    int darkest = 0;
    for (qint64 seen = counts[0]; seen * 50 < ink; seen += counts[size_t(darkest)])
        ++darkest;
    const qint64 area = qint64(image.width()) * image.height();
    int flat = darkest + inkContrast / 2;
    while (flat + inkContrast / 2 < page && counts[size_t(flat)] * flatAreaShare <= area)
        ++flat;
    if (flat + inkContrast / 2 >= page)
        return false;
    // Just short of the darkest flat area, so the ink keeps its antialiased edges.
    const int middle = flat - inkContrast / 4;
    // Squared, so the thin strokes of small light labels, never as dark as their ink, stay dark.
    const int span = std::max(1, (middle - darkest) * (middle - darkest));
    std::array<uchar, 256> shades {};
    for (int shade = 0; shade < 256; ++shade) {
        shades[size_t(shade)] = shade >= middle
            ? uchar(255)
            : uchar(std::clamp(255 * (shade - darkest) * (shade - darkest) / span, 0, 255));
    }
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            row[x] = shades[row[x]];
    }
    return true;
}

// Softens the steps of a bitmap font enlarged by whole pixels, as the engine's training text
// was antialiased: a five-tap binomial filter across and then down.
QImage softened(const QImage& image)
{
    static constexpr std::array<int, 5> weights { 1, 4, 6, 4, 1 };
    const int width = image.width();
    const int height = image.height();
    QImage across(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        const uchar* in = image.constScanLine(y);
        uchar* out = across.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int tap = 0; tap < 5; ++tap)
                sum += weights[size_t(tap)] * in[std::clamp(x + tap - 2, 0, width - 1)];
            out[x] = uchar(sum / 16);
        }
    }
    QImage down(image.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        uchar* out = down.scanLine(y);
        for (int x = 0; x < width; ++x) {
            int sum = 0;
            for (int tap = 0; tap < 5; ++tap)
                sum += weights[size_t(tap)] * across.constScanLine(std::clamp(y + tap - 2, 0, height - 1))[x];
            out[x] = uchar(sum / 16);
        }
    }
    return down;
}

} // namespace

RecognitionCrop::RecognitionCrop(const QImage& grayscale)
    : m_sourceSize(grayscale.size())
{
    // The engine is trained on dark text on a light page: a dark theme's text is turned over.
    QImage page = grayscale;
    uchar background = borderShade(page);
    if (background < 128) {
        page.invertPixels();
        background = uchar(255 - background);
    }
    if (dropMidTones(page, background))
        background = 255;
    std::vector<RowRun> runs = inkRowRuns(page, background);
    dropCutEdgeLines(page, runs, background);
    m_lineCount = int(runs.size());
    m_bitmapText = drawnInOneShade(histogram(page), background);
    if (!runs.empty()) {
        const int lineHeight = medianHeight(runs);
        if (lineHeight < smallLineHeight)
            m_scale = std::min(largestScale, double(readableLineHeight) / lineHeight);
    }
    QImage framed(page.width() + 2 * margin, page.height() + 2 * margin, QImage::Format_Grayscale8);
    framed.fill(background);
    for (int y = 0; y < page.height(); ++y)
        std::memcpy(framed.scanLine(y + margin) + margin, page.constScanLine(y), size_t(page.width()));
    // A page is large already: enlarging it would only cost time.
    const double area = double(framed.width()) * framed.height();
    m_scale = std::max(1.0, std::min(m_scale, std::sqrt(largestArea / area)));
    // A bitmap font keeps its shapes only when each pixel becomes a square of whole pixels.
    if (m_bitmapText)
        m_scale = std::max(1.0, std::round(m_scale));
    if (m_scale == 1.0) {
        m_image = framed;
        return;
    }
    const QSize enlarged(
        int(std::lround(framed.width() * m_scale)), int(std::lround(framed.height() * m_scale)));
    m_image = m_bitmapText ? softened(framed.scaled(enlarged, Qt::IgnoreAspectRatio, Qt::FastTransformation))
                           : framed.scaled(enlarged, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QRect RecognitionCrop::toSource(const QRect& box) const
{
    const auto source = [this](int at) { return int(std::lround(at / m_scale)) - margin; };
    const QRect mapped(QPoint(source(box.left()), source(box.top())),
        QPoint(source(box.right() + 1) - 1, source(box.bottom() + 1) - 1));
    return mapped.intersected(QRect(QPoint(0, 0), m_sourceSize));
}

} // namespace quorvel
