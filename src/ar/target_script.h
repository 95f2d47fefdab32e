// One flashcard: turns its image target's found and lost reports into calls on the
// card's two models (object_script.h) and on the screen's controller.
//
// Found: the log line "Target tracked.", the card counts as found for the rest of the
// visit, the controller hears of the card's model group, and both models are shown on
// the card in their saved pose. Lost: "Target lost."; a card found before parks its
// models (they stay visible), a card never found hides them, which is what hides every
// card's models when the screen starts (the handler's first report, in Start).
//
// Fields, in order: firstObject, secondObject, parentObject, _isFoundTarget.
#pragma once

#include <string_view>

#include "platform/ar/target_event_handler.h"

namespace pw {

class ObjectScript;

class TargetScript final : public Typed<TargetScript, TargetEventHandler> {
  public:
    static constexpr std::string_view TYPE = "TargetScript";

    GameObject* firstObject = nullptr;
    GameObject* secondObject = nullptr;
    GameObject* parentObject = nullptr;

    TargetScript() = default;
    TargetScript(const TargetScript& other) : Typed(other) { CopyFieldsFrom(other); }

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void OnTrackingFound() override;
    void OnTrackingLost() override;

    bool isFoundTarget() const { return _isFoundTarget; }

  private:
    bool _isFoundTarget = false;
};

}  // namespace pw
