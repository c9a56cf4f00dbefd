#include "core/markdown/LegacyDecoding.h"

#include <unicode/ucnv.h>

#include <memory>

namespace quorvel {
namespace {

struct IcuConverterCloser {
    void operator()(UConverter* converter) const { ucnv_close(converter); }
};

} // namespace

std::optional<QString> LegacyDecoding::strictly(const QByteArray& bytes, const char* encoding)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UConverter, IcuConverterCloser> converter(ucnv_open(encoding, &status));
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    // No byte of these encodings makes more than one UTF-16 unit, but for GB18030's four-byte
    // sequences, which make two.
    QString text(bytes.size() + 1, Qt::Uninitialized);
    auto* target = reinterpret_cast<UChar*>(text.data());
    const char* source = bytes.constData();
    ucnv_toUnicode(converter.get(), &target, target + text.size(), &source, source + bytes.size(), nullptr,
        true, &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.truncate(target - reinterpret_cast<UChar*>(text.data()));
    return text;
}

} // namespace quorvel
