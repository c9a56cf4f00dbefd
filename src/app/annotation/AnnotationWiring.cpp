#include "annotation/AnnotationWiring.h"

#include "annotation/AnnotationLibrary.h"
#include "environment/AppServices.h"

#include <QDir>

namespace quorvel {

AnnotationWiring::AnnotationWiring(AppServices& services)
    : m_library(std::make_unique<AnnotationLibrary>(QDir(services.dataFolder()).filePath(QStringLiteral("annotation-library"))))
{
}

AnnotationWiring::~AnnotationWiring() = default;

} // namespace quorvel
