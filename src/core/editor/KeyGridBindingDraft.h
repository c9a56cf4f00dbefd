#pragma once

// The draft type sits with the trigger model, which also assigns drafts to double taps; the
// editor's users reach it from here.
#include "core/triggers/KeyGridBindingDraft.h"
