/*
 * Breaks check box text into lines that fit beside the indicator and sets them joined by newlines.
 * The width left for text is boxWidth minus the indicator and its label spacing, but at least 1.
 * QTextLayout splits the text at that width, and each line is trimmed of edge spaces.
 */
#include "ui/check_box_text.h"

#include <QCheckBox>
#include <QStringList>
#include <QStyle>
#include <QTextLayout>

namespace vellumo {

void WrapCheckBoxText(QCheckBox* box, const QString& text, int boxWidth)
{
    const QStyle* style = box->style();
    const int indicator = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, box)
        + style->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, box);
    // If the indicator and spacing take 20 of a 100-wide box, lines break at 80. A box narrower
    // than the indicator still gets a width of 1.
    const int width = std::max(1, boxWidth - indicator);
    QStringList lines;
    QTextLayout layout(text, box->font());
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    box->setText(lines.join(u'\n'));
}

} // namespace vellumo
