#pragma once

#include <QString>

class QCheckBox;

namespace vellumo {

// A check box with several lines of text: the text broken at spaces so that it
// fits a box `boxWidth` wide, indicator included.
void WrapCheckBoxText(QCheckBox* box, const QString& text, int boxWidth);

} // namespace vellumo
