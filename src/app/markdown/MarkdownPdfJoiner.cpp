// qpdf's old owning pointer type is left out: only the standard smart pointers are used here.
#define POINTERHOLDER_TRANSITION 4

#include "app/markdown/MarkdownPdfJoiner.h"

#include "core/foundation/SystemLog.h"

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <exception>
#include <memory>
#include <vector>

namespace quorvel {

// Appends the pages of each document in list order and returns the new file's bytes. Whatever qpdf
// throws, for a damaged part for instance, is logged and becomes an empty optional.
std::optional<QByteArray> MarkdownPdfJoiner::join(const QList<QByteArray>& documents)
{
    // A single part is already the whole file and is returned unchanged, without being parsed.
    if (documents.size() == 1)
        return documents.first();
    try {
        // Pages copied from a document keep referring to it: every source lives until written.
        std::vector<std::unique_ptr<QPDF>> sources;
        QPDF joined;
        joined.emptyPDF();
        QPDFPageDocumentHelper pages(joined);
        for (const QByteArray& document : documents) {
            auto source = std::make_unique<QPDF>();
            source->setSuppressWarnings(true);
            // qpdf reads from these bytes without copying them, so the documents must stay
            // unchanged until the writer is done. The name only appears in its error messages.
            source->processMemoryFile("part", document.constData(), size_t(document.size()));
            // False adds the page at the end, not at the front.
            for (QPDFPageObjectHelper& page : QPDFPageDocumentHelper(*source).getAllPages())
                pages.addPage(page, false);
            sources.push_back(std::move(source));
        }
        QPDFWriter writer(joined);
        writer.setOutputMemory();
        // Packs objects into compressed streams, which makes the file smaller.
        writer.setObjectStreamMode(qpdf_o_generate);
        writer.write();
        // The writer hands the buffer over to its caller, which must free it.
        const std::unique_ptr<Buffer> buffer(writer.getBuffer());
        return QByteArray(reinterpret_cast<const char*>(buffer->getBuffer()), qsizetype(buffer->getSize()));
    } catch (const std::exception& error) {
        SystemLog::write("Quorvel Markdown editor: ",
            QStringLiteral("cannot join the PDF parts: ") + QString::fromLocal8Bit(error.what()));
        return std::nullopt;
    }
}

} // namespace quorvel
