// The engine's own cost per frame and per scene load, which must stay a negligible
// share of a phone's 16.7 ms frame.
#include <benchmark/benchmark.h>

#include "platform/core/runtime.h"

namespace pw {
namespace {

class Idle final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Idle";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Idle>(*this); }
    void Update() override { ++frames; }
    int frames = 0;
};

class Waiter final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Waiter";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Waiter>(*this); }
    void Start() override { StartCoroutine(Wait()); }
    Routine Wait() { co_await WaitForSeconds(1e9); }
};

std::vector<std::unique_ptr<GameObject>> BuildScene(int objects, int waiters) {
    std::vector<std::unique_ptr<GameObject>> roots;
    auto root = std::make_unique<GameObject>("Root");
    for (int i = 0; i < objects; ++i) {
        auto child = std::make_unique<GameObject>("Object" + std::to_string(i));
        child->AddComponent<Idle>();
        if (i < waiters) child->AddComponent<Waiter>();
        root->AddChild(std::move(child));
    }
    roots.push_back(std::move(root));
    return roots;
}

// One idle frame: 1,000 active behaviours, 100 routines waiting.
void BM_IdleFrame(benchmark::State& state) {
    Runtime rt;
    rt.RegisterScene("Bench", [] { return BuildScene(1000, 100); });
    rt.LoadSceneNow("Bench");
    rt.Frame(1.0 / 60);  // starts run
    for (auto _ : state)
        rt.Frame(1.0 / 60);
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// Building and loading a scene of 1,000 objects, replacing the one before.
void BM_SceneLoad(benchmark::State& state) {
    Runtime rt;
    rt.RegisterScene("Bench", [] { return BuildScene(1000, 0); });
    for (auto _ : state)
        rt.LoadSceneNow("Bench");
}
BENCHMARK(BM_SceneLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace pw
