/*
 * Checks every weekly set for its word count, for enough voices and pictures, and for unset
 * entries; one set can add several problems.
 */
#include "listen_practise/words_of_the_week_data.h"

#include <string>

namespace pw {

void WordsOfTheWeekData::CheckContent(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < weeklyWords.size(); ++i) {
        const WordsOfTheWeek& w = weeklyWords[i];
        const std::string at = "weeklyWords[" + std::to_string(i) + "]: ";
        // The screen has four buttons and hides only the fourth.
        if (w.words.size() < 3 || w.words.size() > 4)
            problems.push_back(at + std::to_string(w.words.size()) + " words, not 3 or 4");
        if (w.audioClips.size() < w.words.size() || w.sprites.size() < w.words.size())
            problems.push_back(at + "fewer voices or pictures than words");
        // Runs over all the voices and not just one per word, so with 3 words an unset fourth
        // voice is still reported.
        for (const auto& clip : w.audioClips)
            if (!clip) problems.push_back(at + "a voice is not set");
        for (const auto& sprite : w.sprites)
            if (!sprite) problems.push_back(at + "a picture is not set");
    }
}

}  // namespace pw
