// The capture values are header-only; this unit gives the module a library to link.
#include "capture/CapturedScreenshot.h"
#include "capture/RecentScreenCapture.h"
#include "capture/ScreenCaptureSelectionOptions.h"
#include "capture/ScreenCaptureTarget.h"
