#pragma once

#include "core/clipboard/ClipboardEntry.h"

#include <QByteArray>
#include <QByteArrayView>

#include <functional>
#include <optional>

namespace quorvel::ClipboardHistoryCodec {

// The history file: a compact JSON array of entries, newest first, nothing around it.
QByteArray encode(const ClipboardEntryList& entries);
// The same bytes handed to `sink` in pieces of about a megabyte, so that a large history is never
// held twice in memory; false as soon as the sink refuses a piece.
bool encode(const ClipboardEntryList& entries, const std::function<bool(QByteArrayView)>& sink);
// All or nothing: bytes that are not a JSON array of readable entries give nothing.
std::optional<ClipboardEntryList> decode(const QByteArray& bytes);

} // namespace quorvel::ClipboardHistoryCodec
