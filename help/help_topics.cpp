/*
 * Holds the manual's texts as a fixed table of five topics. Each topic has a heading, a count of
 * extra lines and up to six paragraphs. HelpTopic turns an entry into Qt strings, leaving out
 * unused paragraph slots. HelpTopicLink builds an index label from the heading, numbered from one.
 */
#include "help/help_topics.h"

#include <array>

namespace vellumo {

namespace {

// Paragraph slots the initializer leaves out are null pointers.
struct Topic {
    const char16_t* title;
    // These extra lines feed the topic screen's height estimate for its paragraph breaks.
    int extraLines;
    std::array<const char16_t*, 6> paragraphs;
};

// The table must keep exactly kHelpTopicCount entries, in index order.
const Topic kTopics[kHelpTopicCount] = {
    {u"Scanning page(s)", 0,
     {
         u"1.Click \"Scan to Page\" button, the camera on your phone will be activated, and you can take a photo of it, and the captured picture will show on the main screen, if you want to scan more pages, just click \"Scan to Page\" button again.",
     }},
    {u"Adding annotation on a page", 2,
     {
         u"1.Once you scanned a page, you can add annotation on it by clicking \"Add Annotation\" button (the last second button), then input the annotation associated with current page.",
         u"The annotation will be stored in the PDF which is going to be generated with those scanned pages.",
     }},
    {u"Making a PDF", 7,
     {
         u"Once you finishing scanning one or more pages, you can convert them into a PDF by clicking \"Make PDF\" button, the following options are available for you before the PDF is finally generated:",
         u"1.PDF Name - you can specify a file name or leave the default name in that field.",
         u"2.View PDF - if this option selected, the PDF file will be opened after creation (PDF recorder required).",
         u"3.Send PDF via email - if this option selected, you can email the PDF as attachment after creation.",
         u"4.Open PDF store folder - if this option selected, the folder that stores the PDF will be opened after creation.",
         u"5.Remove scanned pages - if this option selected, all scanned pages will be removed once the PDF is generated.",
     }},
    {u"Viewing/Emailing a PDF", 3,
     {
         u"If you want to view a PDF once it's generated, select the \"View PDF (PDF reader required)\" option before you click \"Make PDF\" button.",
         u"You can also open the PDF store folder, and open it with PDF reader software such as Acrobat Reader LE.",
         u"To send a PDF via email once it's generated, select the \"Send PDF via email\" option before you click \"Make PDF\" button, then you can choose an email account on your phone to send the PDF as the attachment.",
     }},
    {u"Settings", 4,
     {
         u"You can click menu \"Menu\"->\"Settings\" on the main screen to open the settings dialog, there are two pages there:",
         u"1.General Settings - you can set a default email account as the sender when sending a PDF via email.",
         u"2.PDF Settings - Set the folder that stores PDF files.",
     }},
};

} // namespace

QString HelpIndexTitle()
{
    return QStringLiteral("Vellumo User Manual v1.0");
}

HelpTopicText HelpTopic(int topic)
{
    // Out of range, the result has an empty heading, zero extra lines and no paragraphs.
    if (topic < 0 || topic >= kHelpTopicCount)
        return {};
    const Topic& entry = kTopics[topic];
    HelpTopicText text{QString::fromUtf16(entry.title), entry.extraLines, {}};
    for (const char16_t* paragraph : entry.paragraphs) {
        // A null pointer marks the end of the filled slots, and it is skipped rather than added as
        // an empty paragraph.
        if (paragraph)
            text.paragraphs << QString::fromUtf16(paragraph);
    }
    return text;
}

QString HelpTopicLink(int topic)
{
    // Topic 2 gives "3. Making a PDF". A number out of range still gets its number, followed by an
    // empty heading.
    return QStringLiteral("%1. %2").arg(topic + 1).arg(HelpTopic(topic).title);
}

} // namespace vellumo
