// Feeds arbitrary text to the formula renderer in both modes: it must never crash, overflow the
// stack or hang, and whatever it renders must be one well-formed math element.
#include "FuzzedText.h"
#include "core/markdown/MathMLRenderer.h"

#include <cstdlib>
#include <vector>

namespace {

// Tags balance, attribute values are quoted without quotes inside, and text holds no "<" or ">".
bool isWellFormed(QStringView markup)
{
    // Names of the elements still open, innermost last. They are views into the markup, so nothing
    // is copied, and they must not outlive it.
    std::vector<QStringView> open;
    qsizetype at = 0;
    while (at < markup.size()) {
        if (markup[at] == u'>')
            return false;
        if (markup[at] != u'<') {
            ++at;
            continue;
        }
        const bool closing = at + 1 < markup.size() && markup[at + 1] == u'/';
        qsizetype end = at + (closing ? 2 : 1);
        const qsizetype nameStart = end;
        while (end < markup.size() && markup[end].isLetter())
            ++end;
        const QStringView name = markup.sliced(nameStart, end - nameStart);
        // A letter must follow "<" or "</" at once, so a comment, a declaration or "< mi>" is
        // refused.
        if (name.isEmpty())
            return false;
        bool selfClosing = false;
        for (;;) {
            if (end >= markup.size())
                return false;
            if (markup[end] == u'>') {
                ++end;
                break;
            }
            if (markup[end] == u'/' && end + 1 < markup.size() && markup[end + 1] == u'>') {
                selfClosing = true;
                end += 2;
                break;
            }
            // A quoted value is skipped whole, so a ">" or "/>" inside it does not end the tag: in
            // <mo a=">"> the quotes sit at 6 and 8, and the scan resumes at 9.
            if (markup[end] == u'"') {
                const qsizetype close = markup.indexOf(u'"', end + 1);
                if (close < 0 || markup.sliced(end + 1, close - end - 1).contains(u'<'))
                    return false;
                end = close + 1;
            } else if (markup[end] == u'<') {
                return false;
            } else {
                ++end;
            }
        }
        if (closing) {
            if (open.empty() || open.back() != name)
                return false;
            open.pop_back();
        } else if (!selfClosing) {
            open.push_back(name);
        }
        at = end;
        // Once the outermost element closes, nothing may follow: <a></a><b></b> fails at offset 7.
        // Text before the first tag or empty markup passes here, so the caller also checks how the
        // string starts.
        if (open.empty() && at < markup.size())
            return false;
    }
    return open.empty();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString source = quorvel::fuzz::textFrom(data, size);
    for (const bool displayMode : { false, true }) {
        const std::optional<QString> element = quorvel::MathMLRenderer::render(source, displayMode);
        // No value means the renderer declined the source, which is a valid outcome in either
        // mode.
        if (element
            && (!element->startsWith(u"<math ") || !element->endsWith(u"</math>") || !isWellFormed(*element)))
            std::abort();
    }
    return 0;
}
