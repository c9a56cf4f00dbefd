/*
 * Encodes frames through giflib, which owns the descriptor once open() has its handle. open()
 * writes the screen size and the loop extension, each addFrame() adds a delay, a palette and the
 * pixel rows, and close() ends the file. A non-null m_gif means the file is open, also after a
 * failed write, so close() or the destructor still has to release it.
 */
#include "platform/media/GifFileWriter.h"

#include <gif_lib.h>

#include <unistd.h>
#include <vector>

namespace quorvel {

namespace {

constexpr int paletteSize = 256;
constexpr int paletteBits = 8;

} // namespace

GifFileWriter::~GifFileWriter()
{
    if (m_gif)
        close();
}

// The result always holds a value, so callers can return it directly as their failure.
std::optional<QString> GifFileWriter::gifError(int code) const
{
    return QString::fromUtf8(GifErrorString(code));
}

std::optional<QString> GifFileWriter::open(int descriptor, int width, int height)
{
    int error = 0;
    m_gif = EGifOpenFileHandle(descriptor, &error);
    // giflib has not taken the descriptor when it gives no handle, so it is closed here.
    if (!m_gif) {
        ::close(descriptor);
        return gifError(error);
    }
    m_width = width;
    m_height = height;
    // Extension blocks, used for looping and for delays, belong to the GIF89 format.
    EGifSetGifVersion(m_gif, true);
    // No global palette is given, because each frame brings its own.
    if (EGifPutScreenDesc(m_gif, width, height, paletteBits, 0, nullptr) == GIF_ERROR)
        return gifError(m_gif->Error);
    // The application extension browsers read as "loop for ever" (a count of 0).
    static const unsigned char loopForever[] = { 1, 0, 0 };
    if (EGifPutExtensionLeader(m_gif, APPLICATION_EXT_FUNC_CODE) == GIF_ERROR
        || EGifPutExtensionBlock(m_gif, 11, "NETSCAPE2.0") == GIF_ERROR
        || EGifPutExtensionBlock(m_gif, sizeof loopForever, loopForever) == GIF_ERROR
        || EGifPutExtensionTrailer(m_gif) == GIF_ERROR)
        return gifError(m_gif->Error);
    return std::nullopt;
}

std::optional<QString> GifFileWriter::addFrame(
    const std::uint8_t* red, const std::uint8_t* green, const std::uint8_t* blue, int delayCentiseconds)
{
    // Widened before multiplying, so large sizes do not overflow int.
    const std::size_t pixels = static_cast<std::size_t>(m_width) * m_height;
    // giflib's quantizer reads through non-const pointers without writing.
    std::vector<GifByteType> indices(pixels);
    std::vector<GifColorType> colours(paletteSize);
    int colourCount = paletteSize;
    // colourCount may come back lower than 256, but the palette is still built from all entries,
    // as GifMakeMapObject accepts only powers of two.
    if (GifQuantizeBuffer(m_width, m_height, &colourCount, const_cast<GifByteType*>(red),
            const_cast<GifByteType*>(green), const_cast<GifByteType*>(blue), indices.data(), colours.data())
        == GIF_ERROR)
        return gifError(E_GIF_ERR_NOT_ENOUGH_MEM);

    GraphicsControlBlock control {};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = delayCentiseconds;
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4] = {};
    const std::size_t length = EGifGCBToExtension(&control, extension);
    // This block applies to the image that follows it, so it must precede the image descriptor.
    if (EGifPutExtension(m_gif, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(length), extension) == GIF_ERROR)
        return gifError(m_gif->Error);

    ColorMapObject* palette = GifMakeMapObject(paletteSize, colours.data());
    if (!palette)
        return gifError(E_GIF_ERR_NOT_ENOUGH_MEM);
    const int described = EGifPutImageDesc(m_gif, 0, 0, m_width, m_height, false, palette);
    // giflib keeps its own copy of the palette, so this one is freed whether or not the descriptor
    // was written.
    GifFreeMapObject(palette);
    if (described == GIF_ERROR)
        return gifError(m_gif->Error);
    for (int row = 0; row < m_height; ++row) {
        if (EGifPutLine(m_gif, indices.data() + static_cast<std::size_t>(row) * m_width, m_width)
            == GIF_ERROR)
            return gifError(m_gif->Error);
    }
    return std::nullopt;
}

std::optional<QString> GifFileWriter::close()
{
    if (!m_gif)
        return std::nullopt;
    int error = 0;
    const int result = EGifCloseFile(m_gif, &error);
    // Cleared whatever the result, so a second close() or the destructor does nothing.
    m_gif = nullptr;
    return result == GIF_ERROR ? gifError(error) : std::nullopt;
}

} // namespace quorvel
