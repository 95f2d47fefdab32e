// A behaviour that writes every callback it gets into a shared journal, so that tests
// can check the order of the runtime's calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/runtime.h"

namespace pw::test {

// Records lifecycle calls as "tag:callback" entries in a journal it does not own, so probes that
// share one journal show their order relative to each other. Describe exposes fields and
// operations by name, and the operations leave visible marks in count, factor and tag, or throw.
// The journal must outlive the probe; with a null one nothing is recorded.
class Probe final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Probe";
    explicit Probe(std::vector<std::string>* journal = nullptr, std::string tag = "")
        : journal(journal), tag(std::move(tag)) {}
    std::string_view TypeName() const override { return TYPE; }
    // The copy keeps the same journal pointer, so a clone's entries land in the original's
    // journal.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Probe>(*this); }
    void Describe(Describer& d) override {
        d.Field("tag", tag);
        d.Field("count", count);
        d.Field("target", target);
        d.Op("Bump", this, &Probe::Bump);
        d.Op("Add", this, &Probe::Add);
        d.Op("Scale", this, &Probe::Scale);
        d.Op("Name", this, &Probe::Name);
        d.Op("Throw", this, &Probe::Throw);
    }

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override {
        Note("Start");
        if (onStart) onStart();
    }
    void Update() override {
        Note("Update");
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

    void Bump() { ++count; }
    void Add(int32_t n) { count += n; }
    void Scale(float f) { factor = f; }
    void Name(const std::string& s) { tag = s; }
    void Throw() { throw std::runtime_error("boom"); }

    std::vector<std::string>* journal;
    std::string tag;
    int32_t count = 0;
    float factor = 1;
    GameObject* target = nullptr;
    std::function<void()> onStart;
    std::function<void()> onUpdate;

  private:
    void Note(const char* what) {
        // The tag is read at the time of the call: after Name("b"), Update adds "b:Update".
        if (journal) journal->push_back(tag + ":" + what);
    }
};

}  // namespace pw::test
