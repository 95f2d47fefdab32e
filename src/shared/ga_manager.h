// The analytics hook. Events go to the runtime's analytics observer (the headless runner
// prints them as `analytics NAME`) and nowhere else: this app is for children and never
// sends anything over the network.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class GAManager final : public Typed<GAManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "GAManager";

    void Describe(Describer&) override {}

    static void Initialize() {}
    static void SendDesignEvent(std::string_view eventName);
};

}  // namespace pw
