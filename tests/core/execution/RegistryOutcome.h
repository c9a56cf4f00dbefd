/*
 * Lets a test run a binding through an ActionRegistry and compare what came out as one value.
 * runRegistry takes an immediate outcome as it is, or starts the job and runs an event loop until
 * it ends. RegistryOutcome then holds the result or the error, and gtest prints it through the
 * stream operator.
 */
#pragma once

#include "core/execution/ActionJob.h"
#include "core/execution/ActionRegistry.h"
#include "core/execution/ActionRegistryError.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace quorvel::fakes {

// What one registry run gave: its result or its error, comparable as one value.
struct RegistryOutcome {
    // At most one of the two is set. Both are empty when the job timed out or failed with an error
    // that is not the registry's.
    std::optional<ActionResult> result;
    std::optional<ActionRegistryError> error;

    friend bool operator==(const RegistryOutcome&, const RegistryOutcome&) = default;
};

// Lives in the same namespace as the type so that gtest finds it by argument lookup.
inline std::ostream& operator<<(std::ostream& out, const RegistryOutcome& outcome)
{
    if (outcome.result)
        out << "result '" << outcome.result->title.toStdString() << "' / '"
            << outcome.result->detail.toStdString() << "' / '"
            << (outcome.result->receipt ? outcome.result->receipt->message.toStdString() : "-") << "'";
    if (outcome.error)
        out << "error " << outcome.error->what();
    return out;
}

// Runs the binding as the executor does: at once, or as a job waited for by its signal.
inline RegistryOutcome runRegistry(const ActionRegistry& registry, const ActionBinding& binding)
{
    // Owns the job until this function returns, so the job outlives the wait.
    std::variant<ActionOutcome, std::unique_ptr<ActionJob>> run = registry.run(binding);
    std::optional<ActionOutcome> outcome;
    if (const ActionOutcome* immediate = std::get_if<ActionOutcome>(&run)) {
        outcome = *immediate;
    } else {
        ActionJob& job = *std::get<std::unique_ptr<ActionJob>>(run);
        QObject::connect(
            &job, &ActionJob::finished, [&outcome](const ActionOutcome& ended) { outcome = ended; });
        // Connected after the lambda, so `outcome` is filled before the spy sees the signal, and
        // before start(), so no signal is missed.
        QSignalSpy finished(&job, &ActionJob::finished);
        job.start();
        // Counts signals that arrive during the wait, so the job must end from the event loop and
        // not inside start().
        if (!finished.wait(10000))
            ADD_FAILURE() << "the job never finished";
    }
    if (!outcome)
        return {};
    if (const ActionResult* result = outcome->result())
        return { *result, std::nullopt };
    if (!outcome->failure()->registryError())
        ADD_FAILURE() << "a service error: " << outcome->failure()->localizedDescription().toStdString();
    return { std::nullopt, outcome->failure()->registryError() };
}

} // namespace quorvel::fakes
