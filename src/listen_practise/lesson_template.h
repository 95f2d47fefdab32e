// What the story and song hosts share: find the course's template for the stored unit and
// lesson (shared/course.h) among a host's template fields and build it under the canvas.
#pragma once

#include <algorithm>
#include <functional>
#include <map>
#include <span>
#include <string>

#include "platform/core/describe.h"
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

// A host's templates beyond its named fields: one for each lesson the course sends to the
// host's scene under a template name no field has, described as a field of that name, so
// that a new story needs only its course row, its own files and its content. Empty while
// the course names only the hosts' fields.
class CourseTemplates {
  public:
    template <class Host>
    void Describe(Describer& d, std::string_view scene,
                  std::span<const LessonTemplateField<Host>> fields,
                  std::span<const CourseLesson> lessons = Course::Lessons()) {
        for (const CourseLesson& row : lessons) {
            if (row.scene != scene || row.story.empty()) continue;
            if (std::any_of(fields.begin(), fields.end(),
                            [&](const auto& f) { return f.field == row.story; }))
                continue;
            d.Field(row.story, _templates[std::string(row.story)]);
        }
    }
    const Template* Find(std::string_view name) const {
        const auto it = _templates.find(name);
        return it == _templates.end() ? nullptr : &it->second;
    }

  private:
    std::map<std::string, Template, std::less<>> _templates;
};

// The instance of the template `row` names, made a child of `canvas` with the template's
// own local transform; nullptr when there is no row, the row names no template of this
// host, or its template is empty.
template <class Host>
GameObject* BuildLessonTemplate(const Host& host, std::span<const LessonTemplateField<Host>> fields,
                                const CourseTemplates& more, const CourseLesson* row,
                                GameObject* canvas) {
    if (!row || row->story.empty()) return nullptr;
    for (const auto& f : fields)
        if (f.field == row->story) return Instantiate(host.*f.tmpl, canvas);
    if (const Template* tmpl = more.Find(row->story)) return Instantiate(*tmpl, canvas);
    return nullptr;
}

}  // namespace pw
