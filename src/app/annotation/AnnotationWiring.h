#pragma once

#include <memory>

namespace quorvel {

class AnnotationLibrary;
class AnnotationPinsAndLibrary;
class AppServices;
class CaptureWiring;

// Annotation and pins: the library of annotated screenshots, beside the bindings like every
// other data file; the floating pins and the library window with their built-ins.
class AnnotationWiring {
public:
    AnnotationWiring(AppServices& services, CaptureWiring& capture);
    ~AnnotationWiring();

    AnnotationLibrary& library() { return *m_library; }
    // Pins and the library window; their ways into the editor are set by the editor.
    AnnotationPinsAndLibrary& pinsAndLibrary() { return *m_pinsAndLibrary; }

private:
    std::unique_ptr<AnnotationLibrary> m_library;
    std::unique_ptr<AnnotationPinsAndLibrary> m_pinsAndLibrary;
};

} // namespace quorvel
