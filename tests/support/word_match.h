#pragma once

#include <QStringList>

namespace vellumo::test {

// The words of lines of text, split at spaces.
QStringList WordsOf(const QStringList& lines);

// The longest common subsequence: how many of the expected words come back in
// their order.
int WordsInOrder(const QStringList& expected, const QStringList& got);

} // namespace vellumo::test
