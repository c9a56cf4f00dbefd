#pragma once

#include <QString>

namespace quorvel {

// One recognized piece of text with its box, normalised to the image (0 to 1), origin at the
// bottom-left as recognizers report it.
struct RecognizedTextBlock {
    QString text;
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;

    friend bool operator==(const RecognizedTextBlock&, const RecognizedTextBlock&) = default;
};

} // namespace quorvel
