#pragma once

#include "platform/modules/TextRecognitionEngine.h"

#include <QMutex>

#include <memory>

namespace quorvel {

class EngineModule;

// The recognition module's text engine, made when recognition is first asked for or warmed up.
// Without the module every recognition is refused as unavailable. Any thread.
class ModuleTextRecognizer final : public TextRecognitionEngine {
public:
    explicit ModuleTextRecognizer(std::shared_ptr<EngineModule> module);
    ~ModuleTextRecognizer() override;

    QString recognizeText(const QByteArray& imageData) override;
    bool warmUp() override;
    bool release() override;
    void setOnUse(std::function<void()> onUse) override;

private:
    std::shared_ptr<TextRecognitionEngine> engine();

    const std::shared_ptr<EngineModule> m_module;
    QMutex m_lock;
    std::shared_ptr<TextRecognitionEngine> m_engine;
    std::function<void()> m_onUse;
};

} // namespace quorvel
