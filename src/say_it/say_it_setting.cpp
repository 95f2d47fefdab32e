/*
 * Ties a toggle to one flag of the progress store, read at Start and written by Set.
 */
#include "say_it/say_it_setting.h"

#include "grownups/progress_store.h"
#include "platform/ui/toggle.h"

namespace pw {

void SayItSetting::Describe(Describer& d) {
    d.Field("toggle", toggle);
    d.Op("Set", this, &SayItSetting::Set);
}

void SayItSetting::Start() {
    const ProgressStore* store = ProgressStore::Current();
    // Without a store the toggle shows on; setting it silently keeps Set from being called back.
    if (toggle) toggle->SetIsOnWithoutNotify(!store || store->progress().sayItYourself);
}

void SayItSetting::Set(bool on) {
    if (ProgressStore* store = ProgressStore::Current())
        store->Change([on](Progress& p) {
            if (p.sayItYourself == on) return false;
            p.sayItYourself = on;
            return true;
        });
}

}  // namespace pw
