#pragma once

#include <functional>
#include <span>

// Where the receiver link puts live pressure samples (transducer mA). The
// session binds it to the decoder's raw ring; it is called in the link thread
// only, which is then the ring's one writer. Empty: samples are dropped.
// afterBreak is true for the first samples of a new acquisition: the
// receiver's buffer started anew, and what it sampled before is lost.
using RawSampleSink = std::function<void(std::span<const float> samples, bool afterBreak)>;
