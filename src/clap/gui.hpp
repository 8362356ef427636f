// The embedded editor (placeholder until the window side lands).
#pragma once

namespace clap {

class Gui {
  public:
    virtual ~Gui() = default;
};

}  // namespace clap
