/*
 * Gathers each page's recognised text for the PDF builder and notes the pages without text. Stored
 * results are read first, and missing ones are optionally recognised and stored. Notice turns the
 * list of those pages into one sentence.
 */
#include "pdf/page_texts.h"

#include "ocr/recognise_photo.h"
#include "pages/page_list.h"
#include "platform/device_file_system.h"

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcPdf)

namespace vellumo {

QString PageTexts::Notice() const
{
    if (withoutText.isEmpty())
        return {};
    QStringList numbers;
    for (const int page : withoutText)
        numbers += QString::number(page);
    // For example, withoutText {2, 5} gives "The text of pages 2, 5 could not be recognised: they
    // are in the PDF as a photo only, not searchable."
    const QString which = withoutText.size() == 1 ? QStringLiteral("page ") : QStringLiteral("pages ");
    return QStringLiteral("The text of %1%2 could not be recognised: %3 in the PDF as a photo only, not searchable.")
        .arg(which, numbers.join(QStringLiteral(", ")),
             withoutText.size() == 1 ? QStringLiteral("it is") : QStringLiteral("they are"));
}

QStringList PagePhotoHostPaths(const CPageList& pages)
{
    QStringList paths;
    for (int n = 1; n <= pages.GetCount(); ++n) {
        PageRecord rec;
        // A page that cannot be read still gets an empty path, so entry n - 1 stays page n.
        paths += pages.GetPage(n, rec) ? Device().HostPath(rec.strPath) : QString();
    }
    return paths;
}

PageTexts CollectPageTexts(const std::vector<PdfPage>& pages, const QString& language, bool recogniseMissing)
{
    PageTexts collected;
    for (size_t i = 0; i < pages.size(); ++i) {
        const QString path = Device().HostPath(pages[i].path);
        const int turns = pages[i].turns;
        PageText text;
        const bool stored = ReadCurrentPageText(path, language, turns, &text);
        if (!stored && recogniseMissing) {
            text = RecognisePhoto(path, language, turns);
            QString error;
            // A failure to store is only logged; the fresh recognition still goes into the PDF.
            if (!WritePageText(path, text, &error))
                qCWarning(lcPdf).noquote() << "the text of" << path << "could not be stored:" << error;
        } else if (!stored) {
            // A placeholder stands in, so texts keeps exactly one entry per page.
            text = PageText{language, true, QStringLiteral("not recognised"), 1, {}};
        }
        if (text.failed)
            collected.withoutText += int(i) + 1;
        collected.texts.push_back(std::move(text));
    }
    return collected;
}

} // namespace vellumo
