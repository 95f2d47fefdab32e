// What the story and song hosts share: find the course's template for the stored unit and
// lesson (shared/course.h) among a host's template fields and build it under the canvas.
#pragma once

#include <span>

#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "shared/course.h"

namespace pw {

// One of a host's template fields, by the name content binds it with.
template <class Host>
struct LessonTemplateField {
    std::string_view field;
    Template Host::*tmpl;
};

// The instance of the template the course names for (unit, lesson), made a child of
// `canvas` with the template's own local transform; nullptr when the lesson names no
// template of this host, or its template is empty.
template <class Host>
GameObject* BuildLessonTemplate(const Host& host, std::span<const LessonTemplateField<Host>> fields,
                                int32_t unit, int32_t lesson, GameObject* canvas) {
    const CourseLesson* row = Course::Find(unit, lesson);
    if (!row || row->story.empty()) return nullptr;
    for (const auto& f : fields)
        if (f.field == row->story) return Instantiate(host.*f.tmpl, canvas);
    return nullptr;
}

}  // namespace pw
