#pragma once

#include <memory>

namespace quorvel {

class AnnotationLibrary;
class AppServices;

// Annotation and pins: the library of annotated screenshots, beside the bindings like every
// other data file.
class AnnotationWiring {
public:
    explicit AnnotationWiring(AppServices& services);
    ~AnnotationWiring();

    AnnotationLibrary& library() { return *m_library; }

private:
    std::unique_ptr<AnnotationLibrary> m_library;
};

} // namespace quorvel
