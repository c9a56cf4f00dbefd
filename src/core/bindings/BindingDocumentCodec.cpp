/*
 * Turns bindings into the bytes of a configuration document, and such bytes into an import plan or
 * an error. decodePlan() parses, then checks format, version and duplicate ids, and hands over to
 * planFor(); the first failure ends it. planFor() may throw, and decodePlan() turns its exceptions
 * into returned errors. decode() takes the same path and keeps only the bindings.
 */
#include "core/bindings/BindingDocumentCodec.h"

#include "core/bindings/BindingDocument.h"
#include "core/bindings/BindingImportValidationError.h"
#include "core/bindings/ImportedBindingCanonicalization.h"
#include "core/foundation/JsonReader.h"
#include "core/foundation/JsonStreamWriter.h"
#include "core/triggers/BindingTriggerResolverError.h"
#include "core/triggers/DirectTriggerResolverError.h"

namespace quorvel::BindingDocumentCodec {
namespace {

std::optional<BindingDocument> readDocument(const QByteArray& bytes)
{
    const JsonReader::Result parsed = JsonReader::parse(bytes);
    // Broken JSON and valid JSON of the wrong shape both end as nothing, so the caller reports
    // malformedJSON for either.
    return parsed.value ? BindingDocument::fromJson(*parsed.value) : std::nullopt;
}

// Throws whatever canonicalisation or the trigger index throws.
BindingImportPlan planFor(const QList<ActionBinding>& bindings, const FeatureModuleState& featureModuleState)
{
    BindingImportPlan plan;
    // The trigger index and the review rows are built from this canonical list, not from the
    // argument, so the plan's three members describe the same bindings.
    plan.bindings = ImportedBindingCanonicalization::canonicalizedImportedBindings(bindings);
    plan.triggerResolver = BindingTriggerResolver(plan.bindings, featureModuleState);
    plan.reviewItems.reserve(plan.bindings.size());
    for (const ActionBinding& binding : plan.bindings)
        plan.reviewItems.append(BindingImportReviewItem::fromCanonicalBinding(binding));
    return plan;
}

} // namespace

QByteArray encode(const QList<ActionBinding>& bindings)
{
    JsonStreamWriter out(JsonStreamWriter::Form::pretty, bindings.size() * 320 + 64);
    // The constructor's defaults add the format marker and the current version.
    BindingDocument(bindings).writeJson(out);
    return out.bytes();
}

PlanResult decodePlan(const QByteArray& bytes, const FeatureModuleState& featureModuleState)
{
    const std::optional<BindingDocument> document = readDocument(bytes);
    if (!document)
        return BindingDocumentError::malformedJSON();
    // Tested before the version, whose number means something only within this format.
    if (document->format != BindingDocument::formatMarker)
        return BindingDocumentError::unrecognizedFormat(document->format);
    // With a current version of 1, a document of version 2 is refused and one of version 1 goes
    // on.
    if (document->version > BindingDocument::currentVersion)
        return BindingDocumentError::unsupportedVersion(document->version);
    // Checked on the ids as written; ids equal only once trimmed are caught by canonicalisation.
    if (const std::optional<QString> duplicate
        = ImportedBindingCanonicalization::firstDuplicateID(document->bindings)) {
        return BindingDocumentError::invalidBindings(
            BindingImportValidationError::duplicateID(*duplicate).description());
    }
    // Every refusal below reaches the user as the error's own text; descriptions, not what(),
    // keep ids that are not valid UTF-16 exactly as they were read.
    try {
        // Handlers are tried in order, so the general std::exception one must stay last or it
        // would take over errors derived from it.
        return planFor(document->bindings, featureModuleState);
    } catch (const BindingImportValidationError& error) {
        return BindingDocumentError::invalidBindings(error.description());
    } catch (const BindingTriggerResolverError& error) {
        return BindingDocumentError::invalidBindings(error.description());
    } catch (const DirectTriggerResolverError& error) {
        return BindingDocumentError::invalidBindings(error.description());
    } catch (const std::exception& error) {
        return BindingDocumentError::invalidBindings(QString::fromUtf8(error.what()));
    }
}

BindingsResult decode(const QByteArray& bytes)
{
    PlanResult result = decodePlan(bytes, FeatureModuleState::allEnabled());
    if (auto* plan = std::get_if<BindingImportPlan>(&result))
        return std::move(plan->bindings);
    // The variant has two alternatives, so a result that is not a plan holds the error.
    return std::get<BindingDocumentError>(std::move(result));
}

} // namespace quorvel::BindingDocumentCodec
