#include "platform/locale_paper.h"

#include <QLocale>
#include <QStringList>

namespace vellumo {

PaperSize PaperOfLocale(const QString& localeName)
{
    // Common Locale Data Repository: the territories whose paper is US Letter.
    static const QList<QLocale::Territory> letter = {
        QLocale::Belize,    QLocale::Canada,      QLocale::Chile,       QLocale::Colombia, QLocale::CostaRica,
        QLocale::Guatemala, QLocale::Mexico,      QLocale::Nicaragua,   QLocale::Panama,   QLocale::Philippines,
        QLocale::PuertoRico, QLocale::ElSalvador, QLocale::UnitedStates, QLocale::Venezuela,
    };
    // "C" and "POSIX" name no territory; QLocale would take them for the US.
    const QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    if (!name.contains(u'_'))
        return PaperSize::A4;
    return letter.contains(QLocale(name).territory()) ? PaperSize::Letter : PaperSize::A4;
}

PaperSize UserLocalePaper()
{
    for (const char* variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return PaperOfLocale(value);
    }
    return PaperSize::A4;
}

} // namespace vellumo
