// The text check the content tests share: with the real font, every shown text fits its
// label (shrunk if it must, never below the smallest size), and a label, or a picture,
// inside a bubble, panel or button keeps inside that frame's rim (a button's lip
// included), wherever the frame stands and however large it is drawn.
#pragma once

#include <set>
#include <string>

namespace pw {

class Runtime;

namespace test {

class TextFit {
  public:
    // Checks everything shown in `rt` now; a failure names `where` and the object, once
    // per object and text however many steps show it.
    void Check(Runtime& rt, const std::string& where);
    int checkedLabels() const { return _labels; }

  private:
    std::set<std::string> _reported;
    int _labels = 0;
};

}  // namespace test
}  // namespace pw
