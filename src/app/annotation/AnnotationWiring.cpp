#include "app/annotation/AnnotationWiring.h"

#include "app/annotation/AnnotationPinsAndLibrary.h"
#include "app/capture/CaptureWiring.h"
#include "app/environment/AppServices.h"
#include "core/annotation/AnnotationLibrary.h"

#include <QDir>

namespace quorvel {

AnnotationWiring::AnnotationWiring(AppServices& services, CaptureWiring& capture)
    : m_capture(capture)
    , m_library(std::make_unique<AnnotationLibrary>(
          QDir(services.dataFolder()).filePath(QStringLiteral("annotation-library"))))
    , m_pinsAndLibrary(std::make_unique<AnnotationPinsAndLibrary>(
          services, *m_library, capture.recentScreenCaptureStore()))
{
    capture.setPinHandler([pins = m_pinsAndLibrary.get()](
                              const QByteArray& imageData) { pins->pinCapturedScreenshot(imageData); });
}

AnnotationWiring::~AnnotationWiring()
{
    // The capture subsystem outlives this one: a capture finishing now finds no pins to make.
    m_capture.setPinHandler({});
}

} // namespace quorvel
