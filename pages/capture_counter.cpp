/*
 * Keeps the program's one CaptureCounter, made on first use; after ReleaseCaptureCounter the next
 * call starts again at 0.
 */
#include "pages/capture_counter.h"

#include <memory>

namespace vellumo {

namespace {
std::unique_ptr<CaptureCounter> g_counter;
}

CaptureCounter* GetCaptureCounter()
{
    if (!g_counter)
        g_counter = std::make_unique<CaptureCounter>();
    return g_counter.get();
}

void ReleaseCaptureCounter() { g_counter.reset(); }

} // namespace vellumo
