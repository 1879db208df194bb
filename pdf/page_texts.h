#pragma once

#include "ocr/page_text.h"
#include "pdf/pdf_builder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <vector>

namespace vellumo {

class CPageList;

// The recognised text of every page of a list, as the PDF builder takes it.
struct PageTexts {
    std::vector<PageText> texts;  // texts[n - 1] for page n
    QList<int> withoutText;      // pages whose text could not be recognised

    // One sentence naming the pages without text; empty when there are none.
    QString Notice() const;
};

// The host paths of the pages' photos, in page order.
QStringList PagePhotoHostPaths(const CPageList& pages);

// Each page's stored result in `language`. With `recogniseMissing`, a page with
// none is recognised here and its result stored; else it counts as without text.
// Reads only files: it may run on a worker.
PageTexts CollectPageTexts(const std::vector<PdfPage>& pages, const QString& language, bool recogniseMissing);

} // namespace vellumo
