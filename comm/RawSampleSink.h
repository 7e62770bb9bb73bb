#pragma once

#include <functional>
#include <span>

// Where the receiver link puts live pressure samples (transducer mA). The
// session binds it to the decoder's raw ring; it is called in the link thread
// only, which is then the ring's one writer. Empty: samples are dropped.
using RawSampleSink = std::function<void(std::span<const float> samples)>;
