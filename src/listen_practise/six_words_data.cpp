/*
 * Reports, without changing the data, each six-words set whose parallel arrays are too short to be
 * indexed by word.
 */
#include "listen_practise/six_words_data.h"

#include <string>

namespace pw {

void SixWordsData::CheckContent(std::vector<std::string>& problems) const {
    for (std::size_t i = 0; i < sixWords.size(); ++i) {
        const SixWords& s = sixWords[i];
        const std::size_t n = s.words.size();
        // Longer arrays pass: 4 words with 5 sprites is accepted, 4 words with 3 sprites is one
        // problem.
        if (s.questionClips.size() < n || s.questionStrings.size() < n ||
            s.answerStrings.size() < n || s.answerClips.size() < n || s.sprites.size() < n)
            problems.push_back("sixWords[" + std::to_string(i) + "]: an array has fewer than " +
                               std::to_string(n) + " entries, one per word");
    }
}

}  // namespace pw
