#include "backends/sdl/browser_microphone.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// 0 not known yet or still to ask, 1 granted, 2 denied, 3 the browser cannot say (its
// capture then simply starts).
// clang-format off
EM_JS(int, pw_microphone_permission, (), {
    if (!Module.pwMicrophone) {
        Module.pwMicrophone = {state: 0};
        try {
            navigator.permissions.query({name: 'microphone'}).then(function(p) {
                var read = function() {
                    Module.pwMicrophone.state =
                        p.state === 'granted' ? 1 : (p.state === 'denied' ? 2 : 0);
                };
                read();
                p.onchange = read;
            }).catch(function() { Module.pwMicrophone.state = 3; });
        } catch (e) {
            Module.pwMicrophone.state = 3;
        }
    }
    return Module.pwMicrophone.state;
});
// clang-format on

namespace pw {

BrowserAnswer BrowserMicrophoneAnswer() {
    switch (pw_microphone_permission()) {
        case 1:
        case 3:
            return BrowserAnswer::Allowed;
        case 2:
            return BrowserAnswer::Refused;
        default:
            return BrowserAnswer::Asking;
    }
}

}  // namespace pw

#else

namespace pw {

BrowserAnswer BrowserMicrophoneAnswer() {
    return BrowserAnswer::Allowed;
}

}  // namespace pw

#endif
