#include "app/annotation/AnnotationWiring.h"

#include "app/annotation/AnnotationPinsAndLibrary.h"
#include "app/environment/AppServices.h"
#include "core/annotation/AnnotationLibrary.h"

#include <QDir>

namespace quorvel {

AnnotationWiring::AnnotationWiring(AppServices& services, CaptureWiring& capture)
    : m_library(std::make_unique<AnnotationLibrary>(
        QDir(services.dataFolder()).filePath(QStringLiteral("annotation-library"))))
    , m_pinsAndLibrary(std::make_unique<AnnotationPinsAndLibrary>(services, *m_library, capture))
{
}

AnnotationWiring::~AnnotationWiring() = default;

} // namespace quorvel
