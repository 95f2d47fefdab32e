// What the story and song hosts share: find the row of the stored unit and lesson in a
// host's table and build its template under the canvas. Both hosts keep their own
// table; only the lookup and the build live here.
#pragma once

#include <span>

#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace pw {

// The instance of the row matching (unit, lesson), made a child of `canvas` with the
// template's own local transform; nullptr when no row matches or its template is empty.
template <class Host, class Row>
GameObject* BuildLessonTemplate(const Host& host, std::span<const Row> table, int32_t unit,
                                int32_t lesson, GameObject* canvas) {
    for (const Row& row : table)
        if (row.unit == unit && row.lesson == lesson) return Instantiate(host.*row.tmpl, canvas);
    return nullptr;
}

}  // namespace pw
