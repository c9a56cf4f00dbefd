#pragma once

#include <QString>

#include <cstdint>
#include <optional>

struct GifFileType;

namespace quorvel {

// Writes an animated GIF that loops forever, one 256-colour palette per frame, with giflib.
class GifFileWriter {
public:
    GifFileWriter() = default;
    ~GifFileWriter();
    GifFileWriter(const GifFileWriter&) = delete;
    GifFileWriter& operator=(const GifFileWriter&) = delete;

    // Takes over `descriptor`, an empty file opened for writing.
    std::optional<QString> open(int descriptor, int width, int height);
    // Three planes of width × height bytes, tightly packed; each frame shows for `delay` hundredths.
    std::optional<QString> addFrame(
        const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue, int delayCentiseconds);
    // Writes the end of the file and closes it.
    std::optional<QString> close();

private:
    std::optional<QString> gifError(int code) const;

    GifFileType* m_gif = nullptr;
    int m_width = 0;
    int m_height = 0;
};

} // namespace quorvel
