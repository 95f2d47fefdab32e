// A gentle hint to press a button: the button's object breathes (its scale swells by
// `amount` and back, once every `period` seconds) until the button is first pressed,
// and then stands still at its own scale for good. The content puts it on the Next
// button of a story that opens on an empty stage, where a pupil would not know what to
// do; the story's steps are not touched. It binds its own button when it starts.
//
// Fields, in order: period, amount, _pressed.
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace pw {

class NextHint final : public Typed<NextHint, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "NextHint";

    float period = 1.4f;
    float amount = 0.12f;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;
    void Update() override;

    bool pressed() const { return _pressed; }

  private:
    void OnPressed();

    bool _pressed = false;
    float _time = 0;
    Vector3 _scale{1, 1, 1};  // the button's own, taken when the hint starts
};

}  // namespace pw
