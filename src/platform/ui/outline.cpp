/*
 * Lists the outline's colour and distance as named content fields.
 */
#include "platform/ui/outline.h"

namespace pw {

void Outline::Describe(Describer& d) {
    d.Field("effectColor", effectColor);
    d.Field("effectDistance", effectDistance);
}

}  // namespace pw
