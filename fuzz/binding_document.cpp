// Feeds arbitrary bytes to the configuration reader: it must never crash or throw, an accepted
// document must have one review row per binding, and its canonical bindings, written out and
// read again, must come back unchanged.
#include "core/bindings/BindingDocumentCodec.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using namespace quorvel;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const BindingDocumentCodec::PlanResult result
        = BindingDocumentCodec::decodePlan(bytes, FeatureModuleState::allEnabled());
    const auto* plan = std::get_if<BindingImportPlan>(&result);
    if (!plan)
        return 0;
    if (plan->reviewItems.size() != plan->bindings.size())
        std::abort();
    const BindingDocumentCodec::BindingsResult reread
        = BindingDocumentCodec::decode(BindingDocumentCodec::encode(plan->bindings));
    const auto* bindings = std::get_if<QList<ActionBinding>>(&reread);
    if (!bindings || *bindings != plan->bindings)
        std::abort();
    return 0;
}
