/*
 * Applies reverb and a ping-pong echo to a loop by running the same input through delay lines
 * several times and recording only the last pass. The delay lines keep their contents from pass to
 * pass, so what rings on after the end of one round is heard at the start of the next.
 */
#include "tools/assetgen/effects.h"

#include <vector>

#include "tools/assetgen/synth.h"

namespace assetgen {
namespace {

// A delay line of n samples that feeds back on itself through a low-pass. A damp of 0 repeats the
// sound unfiltered; higher values dull each repeat more. n must be at least 1.
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n) {}
  double process(double in, double feedback, double damp) {
    // Read before the slot is overwritten: it holds what was stored n calls ago.
    double y = buf_[i_];
    store_ = y * (1 - damp) + store_ * damp;
    buf_[i_] = static_cast<float>(in + store_ * feedback);
    if (++i_ == buf_.size()) i_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
  double store_ = 0;
};

// Thickens the echoes by mixing each input with the output of its own n-sample delay, using a
// fixed feedback of 0.5.
class Allpass {
 public:
  explicit Allpass(size_t n) : buf_(n) {}
  double process(double in) {
    double b = buf_[i_];
    buf_[i_] = static_cast<float>(in + b * 0.5);
    if (++i_ == buf_.size()) i_ = 0;
    return b - in;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
};

// A Schroeder-Moorer network: eight damped combs in parallel, four all-passes in series.
class ReverbChannel {
 public:
  explicit ReverbChannel(size_t spread) {
    for (size_t n : {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617})
      combs_.emplace_back(n + spread);
    for (size_t n : {556, 441, 341, 225}) passes_.emplace_back(n + spread);
  }
  double process(double in, double feedback, double damp) {
    double out = 0;
    for (Comb& c : combs_) out += c.process(in, feedback, damp);
    for (Allpass& a : passes_) out = a.process(out);
    return out;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<Allpass> passes_;
};

}  // namespace

Stereo loopedReverb(const Stereo& in, const ReverbSettings& st) {
  // Every right-hand delay is 23 samples longer, so the same mono input yields different left and
  // right tails.
  ReverbChannel l(0), r(23);
  // Room 1 gives a feedback of 0.98, still below 1, so the tail dies away. The defaults give 0.924
  // and a damp of 0.16.
  double feedback = 0.7 + 0.28 * st.room, damp = 0.4 * st.damping;
  size_t n = in.frames();
  Stereo out(n);
  // The first pass fills the tail; the second pass is the steady loop.
  for (int pass = 0; pass < 2; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      double mono = (in.left[i] + in.right[i]) * 0.015;
      double yl = l.process(mono, feedback, damp), yr = r.process(mono, feedback, damp);
      if (pass == 1) {
        out.left[i] = static_cast<float>(yl);
        out.right[i] = static_cast<float>(yr);
      }
    }
  }
  return out;
}

Stereo loopedPingPong(const Stereo& in, double delaySeconds, double feedback, double toneHz) {
  size_t d = framesFor(delaySeconds), n = in.frames();
  std::vector<float> bl(d), br(d);
  OnePole tl, tr;
  tl.set(toneHz);
  tr.set(toneHz);
  Stereo out(n);
  // k carries on across passes instead of restarting, so the delay stays exact when n is not a
  // multiple of d. d must be at least 1.
  size_t k = 0;
  for (int pass = 0; pass < 3; ++pass) {
    for (size_t i = 0; i < n; ++i) {
      double el = bl[k], er = br[k];
      // Mono in on the left; each echo crosses to the other side.
      double mono = (in.left[i] + in.right[i]) * 0.5;
      // An input is heard on the left after d frames, on the right after 2d scaled by feedback,
      // and on the left again after 3d scaled by its square. Each crossing also passes through a
      // tone filter again.
      bl[k] = static_cast<float>(tl.process(mono + er * feedback));
      br[k] = static_cast<float>(tr.process(el * feedback));
      if (++k == d) k = 0;
      if (pass == 2) {
        out.left[i] = static_cast<float>(el);
        out.right[i] = static_cast<float>(er);
      }
    }
  }
  return out;
}

}  // namespace assetgen
