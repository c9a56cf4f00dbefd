#pragma once

#include "core/l10n/FormatArgument.h"

#include <QString>
#include <QStringView>

#include <span>

namespace quorvel::PrintfFormatter {

// Fills `format` in one pass: %@ and %d (also %i, with an optional zero flag and width, such as
// %02d), the positional forms %1$@ and %2$d, and %% for a percent sign. Arguments are inserted
// verbatim and never scanned again, so user text holding "%@" or "%1" shows literally. Numbers
// are plain ASCII digits without grouping, whatever the locale. A placeholder without an
// argument, or one this formatter does not know, stays in the text as written.
QString format(QStringView format, std::span<const FormatArgument> arguments);

} // namespace quorvel::PrintfFormatter
