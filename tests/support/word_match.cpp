/*
 * Splits lines into words and counts the longest common subsequence of two word lists, keeping one
 * rolling row.
 */
#include "tests/support/word_match.h"

#include <algorithm>
#include <vector>

namespace vellumo::test {

QStringList WordsOf(const QStringList& lines)
{
    return lines.join(u' ').split(u' ', Qt::SkipEmptyParts);
}

int WordsInOrder(const QStringList& expected, const QStringList& got)
{
    std::vector<int> row(got.size() + 1, 0);
    for (const QString& word : expected) {
        int diagonal = 0;
        for (qsizetype j = 1; j <= got.size(); ++j) {
            const int above = row[j];
            // diagonal is the previous row's entry at j-1; a match extends it, otherwise the
            // larger of the left and upper counts stays.
            row[j] = word == got[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row[got.size()];
}

} // namespace vellumo::test
