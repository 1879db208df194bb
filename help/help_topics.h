#pragma once

#include <QString>
#include <QStringList>

namespace vellumo {

// The user manual's texts: the one table the help screens show and their tests
// read.
inline constexpr int kHelpTopicCount = 5;

struct HelpTopicText {
    QString title;
    // Lines the body's height estimate adds for the topic's paragraph breaks.
    int extraLines = 0;
    QStringList paragraphs;
};

// The index's heading.
QString HelpIndexTitle();
// Topics 0 to kHelpTopicCount - 1, in the order of the index; nothing for any
// other number.
HelpTopicText HelpTopic(int topic);
// The topic's link on the index: its number and its heading.
QString HelpTopicLink(int topic);

} // namespace vellumo
