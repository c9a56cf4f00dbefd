#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QByteArray>

#include <optional>

namespace quorvel::ClipboardHistoryCodec {

// The history file: a compact JSON array of entries, newest first, nothing around it.
QByteArray encode(const ClipboardEntryList& entries);
// All or nothing: bytes that are not a JSON array of readable entries give nothing.
std::optional<ClipboardEntryList> decode(const QByteArray& bytes);

} // namespace quorvel::ClipboardHistoryCodec
