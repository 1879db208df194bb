#pragma once

#include <cstdint>

namespace vellumo {

// Numbers the captured photographs (Temp0.jpg, Temp1.jpg, ...); 0 at every start.
struct CaptureCounter {
    std::int32_t m_nValue = 0;
};

CaptureCounter* GetCaptureCounter();
void ReleaseCaptureCounter();

} // namespace vellumo
