/*
 * Checks each dialogue against its script, split by the same SplitScript the screen uses, so both
 * count lines alike.
 */
#include "listen_practise/lesson_data.h"

#include <string>

#include "listen_practise/dialogue_manager.h"

namespace pw {

void LessonData::CheckContent(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < lessons.size(); ++i) {
        const Lesson& l = lessons[i];
        const std::string at = "lessons[" + std::to_string(i) + "]: ";
        if (!l.textAsset) {
            problems.push_back(at + "no script");
            continue;
        }
        const auto lines = DialogueManager::SplitScript(l.textAsset->text);
        // Counts the lines before the end marker and doubles as the zero-based number in the
        // messages. Ten lines followed by one that starts with a space need ten voices; extra
        // voices are accepted.
        std::size_t spoken = 0;
        for (const auto& line : lines) {
            if (!line.empty() && line[0] == ' ') break;
            if (line.size() < 2)
                problems.push_back(at + "script line " + std::to_string(spoken) +
                                   " is shorter than two characters");
            // Short lines are counted too, since each still takes up a voice position.
            ++spoken;
        }
        if (l.audioClips.size() < spoken)
            problems.push_back(at + std::to_string(spoken) + " lines but " +
                               std::to_string(l.audioClips.size()) + " voices");
        // Lesson 4 shows a picture with every line.
        if (i == 1 && l.sprites.empty()) problems.push_back(at + "no pictures");
    }
}

}  // namespace pw
