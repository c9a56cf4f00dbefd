#include "app/annotation/AnnotationWiring.h"

#include "app/environment/AppServices.h"
#include "core/annotation/AnnotationLibrary.h"

#include <QDir>

namespace quorvel {

AnnotationWiring::AnnotationWiring(AppServices& services)
    : m_library(std::make_unique<AnnotationLibrary>(
        QDir(services.dataFolder()).filePath(QStringLiteral("annotation-library"))))
{
}

AnnotationWiring::~AnnotationWiring() = default;

} // namespace quorvel
