/*
 * Creates the module's text engine on first demand and forwards recognition to it. Recognition and
 * warm-up fetch the engine under m_lock but run without it, while release() and setOnUse() hold it
 * throughout.
 */
#include "platform/modules/ModuleTextRecognizer.h"

#include "core/execution/ActionRegistryError.h"
#include "platform/modules/EngineModule.h"
#include "platform/modules/EngineModuleEntryPoints.h"

#include <QMutexLocker>

namespace quorvel {

ModuleTextRecognizer::ModuleTextRecognizer(std::shared_ptr<EngineModule> module)
    : m_module(std::move(module))
{
}

ModuleTextRecognizer::~ModuleTextRecognizer() = default;

std::shared_ptr<TextRecognitionEngine> ModuleTextRecognizer::engine()
{
    QMutexLocker locker(&m_lock);
    if (!m_engine) {
        m_engine = m_module->make<TextRecognitionEngine>(EngineModuleEntryPoints::makeTextRecognizer);
        // Hands over a callback that was set before the engine existed.
        if (m_engine)
            m_engine->setOnUse(m_onUse);
    }
    return m_engine;
}

QString ModuleTextRecognizer::recognizeText(const QByteArray& imageData)
{
    if (const std::shared_ptr<TextRecognitionEngine> recognizer = engine())
        return recognizer->recognizeText(imageData);
    throw ActionRegistryError(ActionRegistryError::Case::textRecognitionUnavailable);
}

bool ModuleTextRecognizer::warmUp()
{
    const std::shared_ptr<TextRecognitionEngine> recognizer = engine();
    return recognizer && recognizer->warmUp();
}

bool ModuleTextRecognizer::release()
{
    QMutexLocker locker(&m_lock);
    // Never makes an engine just to release it. m_engine stays set afterwards, so the next use
    // reaches the same object.
    if (!m_engine || !m_engine->release())
        return false;
    // Resting, the engine needs none of its code resident: a warm-up maps it in again.
    m_module->code().pageOut();
    return true;
}

void ModuleTextRecognizer::setOnUse(std::function<void()> onUse)
{
    QMutexLocker locker(&m_lock);
    // Kept even without an engine, for engine() to pass on later.
    m_onUse = std::move(onUse);
    if (m_engine)
        m_engine->setOnUse(m_onUse);
}

} // namespace quorvel
