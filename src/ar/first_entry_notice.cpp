/*
 * Keeps a process-wide list of the runtimes that have shown the notice, which Awake consults and
 * extends. The first Awake in a runtime adds it and leaves the object on; a second one finds it
 * there and switches its own object off.
 */
#include "ar/first_entry_notice.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

// The runs (runtimes) that showed the notice; a test's runtime that goes is forgotten.
std::vector<std::weak_ptr<const void>>& ShownIn() {
    static std::vector<std::weak_ptr<const void>> runs;
    return runs;
}

// Compares ownership rather than locking, so neither pointer has to be alive.
bool Same(const std::weak_ptr<const void>& a, const std::weak_ptr<const void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

void FirstEntryNotice::Describe(Describer& d) {
    d.Op("Close", this, &FirstEntryNotice::Close);
}

void FirstEntryNotice::Awake() {
    Runtime* rt = gameObject()->runtime();
    if (!rt) return;
    auto& runs = ShownIn();
    // Without this the list would grow with each runtime that ends.
    std::erase_if(runs, [](const auto& r) { return r.expired(); });
    std::weak_ptr<const void> run = rt->lifetime();
    if (std::any_of(runs.begin(), runs.end(), [&](const auto& r) { return Same(r, run); }))
        gameObject()->SetActive(false);
    else
        runs.push_back(run);
}

void FirstEntryNotice::Close() {
    gameObject()->SetActive(false);
}

}  // namespace pw
