/*
 * Forwards event names to Analytics while a runtime is current and drops them otherwise.
 */
#include "shared/ga_manager.h"

#include "platform/core/runtime.h"

namespace pw {

void GAManager::SendDesignEvent(std::string_view eventName) {
    if (Runtime::Current()) Analytics::Send(eventName);
}

}  // namespace pw
