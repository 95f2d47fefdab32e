// A speech bubble's tail: an image on a child of the bubble that points at whoever speaks.
// Every frame it sits on the bubble's edge that faces the nearest of `speakers` that is
// shown on the screen, as near that speaker as the bubble's round corners allow, turned
// towards the speaker's head (no more than MAX_TURN degrees off straight out of its edge,
// so it stays a tail), in the bubble's colour. With no speaker shown, or one that the
// bubble covers, it is not drawn. The content gives its size and its picture, whose tip
// points down and whose top INSET pixels lie inside the bubble, over its rim.
//
// Fields, in order: speakers.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

namespace pw {

class GameObject;

class BubbleTail final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "BubbleTail";
    static constexpr float INSET = 16;     // reference pixels inside the bubble's rectangle
    static constexpr float CORNER = 48;    // the bubble picture's round corners
    static constexpr float MAX_TURN = 40;  // degrees

    std::vector<GameObject*> speakers;

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<BubbleTail>(*this);
    }
    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Update() override;
};

}  // namespace pw
